#pragma once

#include <map>
#include <string>
#include <vector>

#include "namesearch/DescriptionIndex.h"

// Collections the completion benchmarks search, made at run time: names and records of the
// website's shape, and the costliest a listing can bring.

// Names shaped like the website's: two to five characters of the ones succulent names are made
// of, a tenth of them variegated ("锦") or numbered cultivars. The same names on every run.
std::vector<std::string> succulentNames(int count);

// `count` names, each entry's eleven lines the demo site's, each line taken from a plant drawn
// at random, so that entries differ as the website's do. Made once per count.
struct Collection {
    std::vector<std::string> names;
    std::map<std::string, std::vector<std::string>> lines;
};
const Collection& collectionOf(int count);
namesearch::DescriptionIndex descriptionIndexOf(const Collection& collection);

// The characters with the most readings, most first.
std::vector<char32_t> manyReadingCharacters();
std::string utf8Of(char32_t character);
// The costliest names a listing can bring: as many as the index takes, each as long as it takes,
// made of the characters with the most readings, so that matching through readings has the most
// paths to follow at every character.
const std::vector<std::string>& worstNames();
// `unit` repeated as far as the description index keeps of one entry.
std::string entryFilledWith(const std::string& unit);
