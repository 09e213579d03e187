#pragma once

#include <cstddef>
#include <memory>

#include <QAbstractListModel>
#include <QStringList>

#include "namesearch/NameIndex.h"

// The rows of the name field's completion popup: the names the collection's index proposes for the
// typed text, best first.
class ProposalModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit ProposalModel(std::size_t limit, QObject* parent = nullptr);

    // Takes a new listing of the collection; the rows stay until the next proposal.
    void setIndex(std::shared_ptr<const NameIndex> index);
    void propose(const QString& typed);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::size_t limit;
    std::shared_ptr<const NameIndex> name_index;
    QStringList proposals;
};
