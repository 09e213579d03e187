#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractListModel>
#include <QStringList>

#include "namesearch/DescriptionIndex.h"
#include "namesearch/NameIndex.h"

// The rows of the name field's completion popup: the names the collection's name index proposes for
// the typed text, best first, then the other entries whose description lines hold it (or, where
// blanks part it into words, whose name or lines hold every word), in name order. Browsing lists
// every name of the collection instead, in name order. Every row's edit text is its entry's name; a
// description row also gives its line. A keystroke's description search spends at most
// DescriptionIndex::work_per_keystroke, so that the popup is complete soon after the key whatever
// the records hold.
class ProposalModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role {
        // The matched line as written; none on a name row.
        line_role = Qt::UserRole,
        // Where the typed text is in the line, in QString positions.
        match_begin_role,
        match_length_role,
        // What the completer searches for the typed text to find the row it makes current, the
        // first whose name starts with it: empty on the rows before that one, the typed text on
        // it and after it. The keys are in order, so the completer finds that row by bisection
        // rather than asking thousands of rows for their names at every keystroke.
        completion_key_role,
    };

    // `limit` bounds the name rows; description rows are as many as match.
    explicit ProposalModel(std::size_t limit, QObject* parent = nullptr);

    // Takes a new listing of the collection; the rows stay until the next proposal.
    void setIndex(std::shared_ptr<const namesearch::NameIndex> names,
                  std::shared_ptr<const namesearch::DescriptionIndex> descriptions =
                      std::make_shared<const namesearch::DescriptionIndex>());
    void propose(const QString& typed);
    // Every name, read out of the index a row at a time as the popup shows it, so that opening a
    // popup over the whole collection costs no more than a screenful of rows.
    void browse();
    bool isBrowsing() const { return browsing; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    void findInDescriptions(const std::string& typed);
    int firstStartingWith(const std::string& typed) const;
    QVariant describedData(const namesearch::DescriptionIndex::Match& match, int role) const;

    std::size_t limit;
    // While browsing, the rows are the names of the index taken when browsing began.
    bool browsing = false;
    std::shared_ptr<const namesearch::NameIndex> browsed_in;
    std::shared_ptr<const namesearch::NameIndex> name_index;
    std::shared_ptr<const namesearch::DescriptionIndex> description_index;
    QStringList proposals;
    // What the rows were proposed for, and the first of them whose name starts with it (-1 for
    // none), which the completion keys follow.
    QString typed_text;
    int first_completed = -1;
    // Description rows hold only where they matched, and are read out of the index they came from
    // when the popup shows them: the typed text may match every entry.
    std::shared_ptr<const namesearch::DescriptionIndex> described_in;
    std::vector<namesearch::DescriptionIndex::Match> described;
};
