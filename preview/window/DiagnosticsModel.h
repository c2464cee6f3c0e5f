#pragma once

#include "Diagnostic.h"

#include <QAbstractTableModel>
#include <QVector>

// The checker's findings on the file, for the window's table.
class DiagnosticsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Where, Severity, Text, ColumnCount };

    explicit DiagnosticsModel(QObject *parent = nullptr);

    void show(const QVector<Diagnostic> &diagnostics);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<Diagnostic> m_diagnostics;
};
