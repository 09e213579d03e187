# libpng: the shared library alone, none of its tools or tests, against mingw-w64's zlib.
windows_cmake -DPNG_SHARED=ON -DPNG_STATIC=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# A program linking the DLL needs no zlib of its own, and the dependencies' prefixes, all that
# pkg-config searches, hold no zlib.pc.
sed -i '/^Requires.private:/d' "$PREFIX"/lib/pkgconfig/libpng*.pc
