#include "ProposalModel.h"

#include <utility>

ProposalModel::ProposalModel(std::size_t row_limit, QObject* parent)
    : QAbstractListModel(parent), limit(row_limit), name_index(std::make_shared<NameIndex>()) {}

void ProposalModel::setIndex(std::shared_ptr<const NameIndex> index) {
    name_index = std::move(index);
}

void ProposalModel::propose(const QString& typed) {
    beginResetModel();
    proposals.clear();
    for (const std::string& name : name_index->propose(typed.toStdString(), limit)) {
        proposals << QString::fromStdString(name);
    }
    endResetModel();
}

int ProposalModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : proposals.size();
}

QVariant ProposalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= proposals.size() ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    return proposals.at(index.row());
}
