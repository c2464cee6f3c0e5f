#pragma once

#include "BarModel.h"
#include "BarSnapshot.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QIcon>
#include <QMap>
#include <QVector>

class QMimeData;
class QWidget;

// The bar's entries in bar order, one row each, as the window's table shows them: the
// buttons the module built, with what a press sends the host, and the hidden entries greyed
// out with the reason.
class BarTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Position, Id, Key, Caption, Icon, Action, Payload, ColumnCount };

    explicit BarTableModel(QObject *parent = nullptr);

    // The bar as built (positions, ids, captions) and as configured (actions, payloads);
    // waiting: the images from elsewhere that Save copies into imageDir (name, then the file),
    // shown from where they are.
    void show(const BarSnapshot &bar, const BarModel &model, const QDir &imageDir, const QMap<QString, QString> &waiting = {});

    // Rows can be dragged to another place: Design on. The model moves nothing itself; it
    // tells where the entry was dropped, and the design changes.
    void setMovable(bool movable) { m_movable = movable; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

Q_SIGNALS:
    // The entry under key was dragged to stand before row (rowCount(): after the last).
    void entryDropped(const QString &key, int row);

private:
    struct Row
    {
        int position = -1; // -1: hidden
        int id = -1;
        QString key;
        QString caption;
        QString iconName;
        QIcon icon; // null when the file is missing or not an image
        QString iconPath;
        QString waitsFor; // the image folder Save copies the icon into; empty when it is there
        QString action;
        QString payload;
        QString stored; // the payload as written, when the host receives another
    };

    // The key a drop carries, or empty when it carries none of this table's.
    QString droppedKey(const QMimeData *data) const;

    QVector<Row> m_rows;
    bool m_movable = false;
};
