#pragma once

#include <optional>

#include <QFont>
#include <QStyledItemDelegate>

#include "MeasuredText.h"

class ProposalPictures;

// Draws the completion popup's rows, each with its entry's picture as a square two text lines high
// before the text: empty until the picture is made, the panel's placeholder colour when it can't be
// shown. A name row then shows the name. A description row shows the entry's name, then the matched
// line in the palette's muted text with the typed text in bold, cut to the row's width around the
// match so that the match always shows; a line above the first such row sets them apart from the
// names. Colours come from the palette, so both light and dark themes read.
class ProposalDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // The most of a description row's line that the row's width is asked to leave room for.
    static constexpr int line_characters = 20;

    // Without pictures, the squares stay empty.
    explicit ProposalDelegate(ProposalPictures* pictures, QObject* parent = nullptr);

    // The picture's side for rows in this font, in logical pixels.
    static int pictureSide(const QFontMetrics& metrics);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The width a row needs to show its whole name, and on a description row line_characters of
    // its line beside it.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The width of sizeHint alone, without the style's measuring of the row's height.
    int widthHint(const QStyleOptionViewItem& option, const QModelIndex& index) const;

private:
    // What every row in one font measures the same.
    struct FontMeasures {
        QFont font;
        int picture_side;
        int gap;
        // Room for line_characters of a line.
        int line_room;
        MeasuredText::Ellipsis ellipsis;
        // That of the match's bold.
        MeasuredText::Ellipsis bold_ellipsis;
    };

    const FontMeasures& measuresOf(const QFont& font) const;
    // Draws the row's background and picture, and returns where its text goes.
    QRect paintFrame(QPainter* painter, const QStyleOptionViewItem& item,
                     const QString& name) const;
    void paintDescribed(QPainter* painter, const QStyleOptionViewItem& item, const QRect& area,
                        const QString& name, const QModelIndex& index) const;

    ProposalPictures* pictures;
    // For the font the rows were last measured in.
    mutable std::optional<FontMeasures> last_measures;
};
