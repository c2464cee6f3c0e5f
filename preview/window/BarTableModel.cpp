/*
 * Joins the bar the module built with the configured entries into rows of ready-made values, and
 * serves those to a table view. show() refills the rows and must run again whenever the bar or the
 * design changes; data() then answers from the rows alone and reads no file. A row's position
 * decides how it looks: below zero it counts as hidden and is greyed. Dragging carries an entry's
 * key rather than its row, and a drop ends in the entryDropped signal with the rows left as they
 * were, so whoever receives it must change the design and call show() again.
 */
#include "BarTableModel.h"

#include "ButtonInfoSchema.h"
#include "ImageFile.h"
#include "Quoted.h"
#include "ReadableColour.h"

#include <QBrush>
#include <QFileInfo>
#include <QHash>
#include <QMimeData>
#include <QPixmap>
#include <QPalette>

#include <algorithm>

namespace {

// Grey that still reads: the palette's disabled text moved towards the text colour until it
// stands at 4.5:1 against the table's background, as WCAG asks of text.
QColor readableGrey(const QPalette &palette)
{
    const QColor &base = palette.color(QPalette::Active, QPalette::Base);
    const QColor &text = palette.color(QPalette::Active, QPalette::Text);
    const QColor &grey = palette.color(QPalette::Disabled, QPalette::Text);
    // Step 0 is the plain grey, step 5 lies a quarter of the way to the text colour and step 20 is
    // the text colour, so the first mix that reaches the contrast is also the greyest of the 21.
    for (int step = 0; step <= 20; ++step) {
        const double t = step / 20.0;
        QColor mixed = QColor::fromRgbF(grey.redF() + (text.redF() - grey.redF()) * t,
                                        grey.greenF() + (text.greenF() - grey.greenF()) * t,
                                        grey.blueF() + (text.blueF() - grey.blueF()) * t);
        if (ReadableColour::contrast(mixed, base) >= ReadableColour::textContrast)
            return mixed;
    }
    // Reached when even the text colour lacks the contrast: no mix passed, and the text colour is
    // then as good as the palette offers.
    return text;
}

// The table shows a thumbnail, decoded at that size where the format allows, from an image
// the module would show: never a file the module refuses.
QIcon thumbnail(const QString &path)
{
    const ImageFile::Image image = ImageFile::thumbnail(path, QSize(64, 64));
    // A null icon stands for a file that gave no image; data() relies on it to write "(missing)".
    return image.images.isEmpty() ? QIcon() : QIcon(QPixmap::fromImage(image.images.constFirst()));
}

} // namespace

BarTableModel::BarTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void BarTableModel::show(const BarSnapshot &bar, const BarModel &model, const QDir &imageDir, const QMap<QString, QString> &waiting)
{
    beginResetModel();
    m_rows.clear();
    // Maps a key to its index in bar.buttons. It stays empty for an error bar, whose buttons are
    // therefore matched with no entry.
    QHash<QString, int> positions;
    for (int i = 0; !bar.errorBar && i < bar.buttons.size(); ++i)
        positions.insert(bar.buttons.at(i).key, i);
    // A bar of a thousand entries names a handful of images: each is decoded once.
    QHash<QString, QIcon> icons;

    // The rows follow the configured entries, not the buttons built, so that hidden entries get a
    // row too.
    for (auto entry = model.entries.constBegin(); entry != model.entries.constEnd(); ++entry) {
        Row row;
        row.key = entry.key();
        row.caption = entry->name;
        row.iconName = entry->icon;
        const auto position = positions.constFind(entry.key());
        // Without a matching button the row keeps position and id at -1 and the caption as
        // configured; with one, the caption is what the module made of it.
        if (entry->used != ButtonInfoSchema::hiddenUsed && position != positions.constEnd()) {
            const BarSnapshot::Button &button = bar.buttons.at(*position);
            row.position = button.position;
            row.id = button.id;
            row.caption = button.caption;
        }
        row.iconPath = imageDir.absoluteFilePath(entry->icon);
        const auto waits = waiting.constFind(entry->icon);
        // A file already in the image folder wins over a waiting one of the same name. waitsFor is
        // set only when the waiting file is used, and data() takes it as the sign that Save has
        // still to copy the image.
        if (!entry->icon.isEmpty() && waits != waiting.cend() && !QFileInfo::exists(row.iconPath)) {
            row.iconPath = QFileInfo(*waits).absoluteFilePath();
            row.waitsFor = imageDir.absolutePath();
        }
        if (!entry->icon.isEmpty()) {
            // Asks whether the path was tried, not whether it gave an icon: a file that cannot be
            // decoded is kept as a null icon and not read again for the next entry.
            if (!icons.contains(row.iconPath))
                icons.insert(row.iconPath, thumbnail(row.iconPath));
            row.icon = icons.value(row.iconPath);
        }
        const char *signal = ButtonInfoSchema::signalName(entry->opt);
        row.action = signal ? QLatin1String(signal) : QString();
        row.payload = entry->opt == ButtonInfoSchema::GoToNavigationNode ? ButtonInfoSchema::navigationNode(entry->data)
                                                                          : entry->data;
        // Filled only when the two differ, as an empty value tells data() that nothing was
        // rewritten. By the tooltip's rule, a navigation entry written as 12 has the payload 10
        // and keeps 12 here.
        if (row.payload != entry->data)
            row.stored = entry->data;
        m_rows << row;
    }
    endResetModel();
}

int BarTableModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells have no children: the table is flat.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int BarTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BarTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    const bool hidden = row.position < 0;
    if (role == Qt::ForegroundRole && hidden)
        return QBrush(readableGrey(QPalette()));
    if (role == Qt::DecorationRole && index.column() == Icon)
        return row.icon.isNull() ? QVariant() : QVariant(row.icon);
    if (role == Qt::ToolTipRole) {
        // The icon's path and a rewritten payload come before the reason for hiding, so a hidden
        // row gives that reason in its remaining cells.
        if (index.column() == Icon)
            return row.waitsFor.isEmpty() ? row.iconPath : tr("%1; Save copies it into %2").arg(row.iconPath, row.waitsFor);
        if (index.column() == Payload && !row.stored.isEmpty())
            return tr("written as %1; a navigation entry's every \"2\" reaches the host as \"0\"")
                .arg(quoted(row.stored));
        if (hidden)
            return tr("\"used\" is 2: the module makes no button for this entry");
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    // With the enumerators listed and no default, a compiler can warn when a new column has no
    // case here.
    switch (Column(index.column())) {
    case Position: return hidden ? tr("hidden: used 2") : QString::number(row.position);
    case Id: return hidden ? QString() : QString::number(row.id);
    case Key: return row.key;
    case Caption: return row.caption;
    case Icon:
        if (row.iconName.isEmpty())
            //: No icon.
            return tr("none");
        if (row.icon.isNull())
            return tr("%1 (missing)").arg(row.iconName);
        return row.waitsFor.isEmpty() ? row.iconName : tr("%1 (copied in on Save)").arg(row.iconName);
    case Action: return row.action.isEmpty() ? tr("none", "no signal") : row.action;
    case Payload: return row.stored.isEmpty() ? row.payload : tr("%1  (rewritten)").arg(row.payload);
    case ColumnCount: break;
    }
    return {};
}

QVariant BarTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by section, so the order must be that of the Column enum. The names are only marked
    // for translation here; tr() translates them at each request.
    static const char *const names[] = {QT_TR_NOOP("Position"), QT_TR_NOOP("Id"),     QT_TR_NOOP("Key"),
                                        QT_TR_NOOP("Caption"),  QT_TR_NOOP("Icon"),   QT_TR_NOOP("Action"),
                                        QT_TR_NOOP("Payload to the host")};
    return section >= 0 && section < ColumnCount ? tr(names[section]) : QVariant();
}

namespace {

const QString entryKeyType = QStringLiteral("application/x-bgw-entry-key");

} // namespace

Qt::ItemFlags BarTableModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!m_movable)
        return flags;
    // Dropped on a row: before it; between rows or below them: there.
    return index.isValid() ? flags | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled : flags | Qt::ItemIsDropEnabled;
}

Qt::DropActions BarTableModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

QStringList BarTableModel::mimeTypes() const
{
    return {entryKeyType};
}

QMimeData *BarTableModel::mimeData(const QModelIndexList &indexes) const
{
    if (indexes.isEmpty() || !indexes.constFirst().isValid() || indexes.constFirst().row() >= m_rows.size())
        return nullptr;
    auto *data = new QMimeData;
    // One row per drag: the first index decides, and a selected row's other cells would name the
    // same key. The key still finds its entry if the table is refilled during the drag.
    data->setData(entryKeyType, m_rows.at(indexes.constFirst().row()).key.toUtf8());
    return data;
}

QString BarTableModel::droppedKey(const QMimeData *data) const
{
    if (!m_movable || !data || !data->hasFormat(entryKeyType))
        return QString();
    const QString key = QString::fromUtf8(data->data(entryKeyType));
    // The key must belong to a row shown now; an entry that has gone since the drag began is
    // refused.
    const bool ours = std::any_of(m_rows.cbegin(), m_rows.cend(), [&key](const Row &row) { return row.key == key; });
    return ours ? key : QString();
}

bool BarTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const
{
    return action == Qt::MoveAction && !droppedKey(data).isEmpty();
}

bool BarTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    const QString key = droppedKey(data);
    if (action != Qt::MoveAction || key.isEmpty())
        return false;
    // Qt gives a row for a drop between rows, -1 with the cell as parent for one on a row, and -1
    // without a parent for one on the empty space. In a table of five, these give 2 for a drop
    // between the second and third rows, 2 for one on the third, and 5 below the last.
    const int before = row >= 0 ? row : parent.isValid() ? parent.row() : int(m_rows.size());
    // The row is counted with the dragged entry still in its old place, which the receiver must
    // allow for when it moves an entry down.
    Q_EMIT entryDropped(key, qBound(0, before, int(m_rows.size())));
    // Nothing for the view to remove: the design changes, and the table follows it.
    return false;
}
