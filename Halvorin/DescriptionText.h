#pragma once

#include <string>
#include <vector>

#include <QString>

// The text the description box shows for an entry's lines: each line as one paragraph, the lines
// one blank line apart, to be set as plain text. Laying out text costs Qt far more per character
// than reading it, and one unbroken word costs it the square of its length, so what is shown is
// bounded whatever the record holds: each line at most 1,000 characters and the whole at most
// 4,000, a cut line ending in "…"; at most 32 lines, more being shown as a last "…"; line breaks
// inside a line shown as blanks; and a run of more than 30 combining marks, which no script needs,
// shortened to 30. Only the display is cut: the record keeps every byte.
QString descriptionText(const std::vector<std::string>& intro);
