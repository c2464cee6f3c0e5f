/*
 * Keeps one list of findings and answers a view's questions about it by role. show() replaces the
 * whole list; data() then reads text, severity colour, sort value and entry key from it. Sorting
 * gets raw values through SortRole, not the words on display.
 */
#include "DiagnosticsModel.h"

#include "ReadableColour.h"

#include <QBrush>
#include <QColor>
#include <QPalette>

#include <algorithm>
#include <utility>

DiagnosticsModel::DiagnosticsModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void DiagnosticsModel::show(const QVector<Diagnostic> &diagnostics)
{
    QVector<Diagnostic> sorted = diagnostics;
    // Stable, so findings at the same line and column keep the order the caller gave them.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Diagnostic &a, const Diagnostic &b) {
        return std::make_pair(a.line, a.column) < std::make_pair(b.line, b.column);
    });
    // Rows may change in number and order, so views must drop the indexes they hold.
    beginResetModel();
    m_diagnostics = sorted;
    endResetModel();
}

int DiagnosticsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_diagnostics.size());
}

int DiagnosticsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DiagnosticsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_diagnostics.size())
        return {};
    const Diagnostic &diagnostic = m_diagnostics.at(index.row());
    if (role == Qt::ForegroundRole && index.column() == Severity) {
        // The red and amber of a light view, made lighter on a dark one, so that both read.
        const QPalette palette;
        const QColor &base = palette.color(QPalette::Active, QPalette::Base);
        const QColor &text = palette.color(QPalette::Active, QPalette::Text);
        if (diagnostic.severity == Diagnostic::Error)
            return QBrush(ReadableColour::on(base, QColor(0xb0, 0x10, 0x10), text));
        if (diagnostic.severity == Diagnostic::Warning)
            return QBrush(ReadableColour::on(base, QColor(0x9a, 0x60, 0x00), text));
        return {};
    }
    // Answered for any column, since any cell of the row may be activated; an empty path gives an
    // empty key.
    if (role == KeyRole)
        return diagnostic.path.value(0);
    if (role == SortRole) {
        switch (Column(index.column())) {
        case Where: return qint64(diagnostic.line) * 1000000 + diagnostic.column;
        case Severity: return int(diagnostic.severity);
        case Text: return diagnostic.text;
        case ColumnCount: break;
        }
        return {};
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (Column(index.column())) {
    case Where:
        // Without a line the cell stays empty; otherwise it reads like 12:5.
        return diagnostic.line > 0 ? QStringLiteral("%1:%2").arg(diagnostic.line).arg(diagnostic.column) : QString();
    case Severity: return Diagnostic::severityName(diagnostic.severity);
    case Text: return diagnostic.text;
    case ColumnCount: break;
    }
    return {};
}

QVariant DiagnosticsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Indexed by Column, so the order must match. The array is built once; tr() translates at each
    // call.
    static const char *const names[] = {QT_TR_NOOP("Line:col"), QT_TR_NOOP("Severity"), QT_TR_NOOP("Finding")};
    return section >= 0 && section < ColumnCount ? tr(names[section]) : QVariant();
}
