#include "ProposalModel.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "text/Utf8.h"

using namesearch::DescriptionIndex;
using namesearch::NameIndex;

namespace {

// QString positions count UTF-16 units; the index counts code points.
int utf16Position(std::string_view text, std::size_t code_points) {
    return static_cast<int>(text::utf16Length(text, code_points));
}

}  // namespace

ProposalModel::ProposalModel(std::size_t row_limit, QObject* parent)
    : QAbstractListModel(parent),
      limit(row_limit),
      name_index(std::make_shared<NameIndex>()),
      description_index(std::make_shared<DescriptionIndex>()) {}

void ProposalModel::setIndex(std::shared_ptr<const NameIndex> names,
                             std::shared_ptr<const DescriptionIndex> descriptions) {
    name_index = std::move(names);
    description_index = std::move(descriptions);
}

void ProposalModel::propose(const QString& typed) {
    beginResetModel();
    browsing = false;
    browsed_in.reset();
    const std::string text = typed.toStdString();
    typed_text = typed;
    proposals.clear();
    for (const std::string& name : name_index->propose(text, limit)) {
        proposals << QString::fromStdString(name);
    }
    findInDescriptions(text);
    first_completed = firstStartingWith(text);
    endResetModel();
}

void ProposalModel::browse() {
    beginResetModel();
    browsing = true;
    browsed_in = name_index;
    typed_text.clear();
    proposals.clear();
    described.clear();
    // Every name starts with the empty text, so every key is it.
    first_completed = 0;
    endResetModel();
}

// The first row whose name starts with the typed text, as the completer compares them; -1 if none.
int ProposalModel::firstStartingWith(const std::string& typed) const {
    for (int row = 0; row < proposals.size(); ++row) {
        if (proposals.at(row).startsWith(typed_text)) {
            return row;
        }
    }
    // As UTF-8 bytes, a name can differ from the completer's comparison only where it is
    // malformed, which reads as U+FFFD, and no one types that. The description rows are in the
    // names' byte order, where those that start with the typed text follow each other from the
    // first name not before it: one bisection instead of a comparison per row, and every entry
    // can be a row.
    const auto first = std::partition_point(described.begin(), described.end(),
                                            [this, &typed](const DescriptionIndex::Match& match) {
                                                return described_in->name(match.entry) < typed;
                                            });
    if (first != described.end() &&
        described_in->name(first->entry).substr(0, typed.size()) == typed) {
        return proposals.size() + static_cast<int>(first - described.begin());
    }
    return -1;
}

// An entry already proposed by its name is not offered again.
void ProposalModel::findInDescriptions(const std::string& typed) {
    described_in = description_index;
    std::vector<std::uint32_t> named;
    for (const QString& name : qAsConst(proposals)) {
        if (const auto entry = described_in->entryNamed(name.toStdString())) {
            named.push_back(*entry);
        }
    }
    described = described_in->findWords(typed, DescriptionIndex::work_per_keystroke).matches;
    described.erase(std::remove_if(described.begin(), described.end(),
                                   [&named](const DescriptionIndex::Match& match) {
                                       return std::find(named.begin(), named.end(), match.entry) !=
                                              named.end();
                                   }),
                    described.end());
}

int ProposalModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    if (browsing) {
        return static_cast<int>(browsed_in->size());
    }
    return proposals.size() + static_cast<int>(described.size());
}

QVariant ProposalModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    if (role == completion_key_role) {
        return first_completed >= 0 && index.row() >= first_completed ? typed_text : QString();
    }
    if (browsing) {
        if (role != Qt::DisplayRole && role != Qt::EditRole) {
            return {};
        }
        const std::string_view name = browsed_in->name(static_cast<std::size_t>(index.row()));
        return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    }
    if (index.row() >= proposals.size()) {
        return describedData(described[static_cast<std::size_t>(index.row() - proposals.size())],
                             role);
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole) {
        return {};
    }
    return proposals.at(index.row());
}

QVariant ProposalModel::describedData(const DescriptionIndex::Match& match, int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const std::string_view name = described_in->name(match.entry);
        return QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    }
    if (role != line_role && role != match_begin_role && role != match_length_role) {
        return {};
    }
    const DescriptionIndex::MatchedLine line = described_in->line(match);
    const QString text = QString::fromStdString(line.text);
    const int begin = utf16Position(line.text, line.match_begin);
    if (role == line_role) {
        return text;
    }
    if (role == match_begin_role) {
        return begin;
    }
    return utf16Position(line.text, line.match_begin + line.match_length) - begin;
}
