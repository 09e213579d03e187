#include "DescriptionText.h"

#include <algorithm>

#include <QStringList>

namespace {

constexpr int kMaxLines = 32;
constexpr int kMaxLineLength = 1000;
constexpr int kMaxTotalLength = 4000;
// The most combining marks real text puts on one character (Unicode's stream-safe limit).
constexpr int kMaxMarksInARow = 30;
const QChar kEllipsis(0x2026);

bool breaksLine(char32_t c) {
    return c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

bool isMark(char32_t c) {
    const QChar::Category category = QChar::category(static_cast<uint>(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

// Code points of a QString, a surrogate pair as one and a lone surrogate as itself.
class CodePoints {
public:
    explicit CodePoints(const QString& text) : text_(text) {}
    bool next(char32_t& c) {
        if (at_ >= text_.size()) {
            return false;
        }
        const QChar first = text_.at(at_++);
        if (first.isHighSurrogate() && at_ < text_.size() && text_.at(at_).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(first, text_.at(at_++));
        } else {
            c = first.unicode();
        }
        return true;
    }

private:
    const QString& text_;
    int at_ = 0;
};

void append(QString& shown, char32_t c) {
    if (QChar::requiresSurrogates(static_cast<uint>(c))) {
        shown += QChar(QChar::highSurrogate(static_cast<uint>(c)));
        shown += QChar(QChar::lowSurrogate(static_cast<uint>(c)));
    } else {
        shown += QChar(static_cast<ushort>(c));
    }
}

// Removes whole code points from the end until `shown` has at most `length` units.
void cutTo(QString& shown, int length) {
    while (shown.size() > length) {
        const bool pair = shown.size() >= 2 && shown.at(shown.size() - 1).isLowSurrogate() &&
                          shown.at(shown.size() - 2).isHighSurrogate();
        shown.chop(pair ? 2 : 1);
    }
}

// One line on one paragraph, in at most `room` units (or "…" alone when there is none left).
QString shownLine(const QString& line, int room) {
    QString shown;
    CodePoints points(line);
    char32_t c = 0;
    int marks = 0;
    while (points.next(c)) {
        marks = isMark(c) ? marks + 1 : 0;
        if (marks > kMaxMarksInARow) {
            continue;
        }
        append(shown, breaksLine(c) ? U' ' : c);
        if (shown.size() > room) {
            cutTo(shown, std::max(room - 1, 0));
            shown += kEllipsis;
            break;
        }
    }
    return shown;
}

}  // namespace

QString descriptionText(const std::vector<std::string>& intro) {
    QStringList lines;
    int room = kMaxTotalLength;
    for (const std::string& line : intro) {
        if (lines.size() == kMaxLines) {
            lines << kEllipsis;
            break;
        }
        lines << shownLine(QString::fromStdString(line), std::min(room, kMaxLineLength));
        room = std::max(room - lines.back().size(), 0);
    }
    return lines.join(QStringLiteral("\n\n"));
}
