#pragma once

#include "BarModel.h"
#include "BarSnapshot.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QIcon>
#include <QVector>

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

    // The bar as built (positions, ids, captions) and as configured (actions, payloads).
    void show(const BarSnapshot &bar, const BarModel &model, const QDir &imageDir);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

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
        QString action;
        QString payload;
        QString stored; // the payload as written, when the host receives another
    };

    QVector<Row> m_rows;
};
