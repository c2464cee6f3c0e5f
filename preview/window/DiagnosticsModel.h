#pragma once

#include "Diagnostic.h"

#include <QAbstractTableModel>
#include <QVector>

// The checker's findings on the file, for the window's table, in line order as a compiler
// lists them (findings about the whole file first).
class DiagnosticsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Where, Severity, Text, ColumnCount };
    enum Role {
        SortRole = Qt::UserRole, // what the column sorts by: the place, the severity or the text
        KeyRole,                 // the key of the entry a finding is about; empty for the file
    };

    explicit DiagnosticsModel(QObject *parent = nullptr);

    void show(const QVector<Diagnostic> &diagnostics);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QVector<Diagnostic> m_diagnostics;
};
