#include "Application.h"

int main(int argc, char** argv) {
    return runHalvorin(argc, argv);
}
