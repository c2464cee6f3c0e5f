#pragma once

#include "DesignMerge.h"

#include <QDialog>
#include <QVector>

class QButtonGroup;
class QPushButton;

// The question of a save that joins the design with a change made on disk: every member both
// changed, by entry and member, with the design's value and the file's, and the author's
// choice for each. Nothing is saved until each one is chosen.
class MergeQuestion : public QDialog
{
    Q_OBJECT

public:
    MergeQuestion(const QString &file, const QVector<DesignMerge::Conflict> &conflicts, QWidget *parent = nullptr);

    // For each conflict, whether the design's value was chosen.
    QVector<bool> mine() const;

private:
    void showChosen();

    QVector<QButtonGroup *> m_choices;
    QPushButton *m_join;
};
