/*
 * Builds a dialog with a group of two radio buttons for each conflict and reports the picks. The
 * constructor fills m_choices in the order of the conflicts, and a click in a group runs
 * showChosen, which enables the join button once no group is left open. mine() reads the same
 * groups, so its answers match the conflicts by index.
 */
#include "MergeQuestion.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Ids of the buttons within a group. They must not be negative, as checkedId() returns -1 for a
// group with nothing checked.
enum Side { Mine = 0, Theirs = 1 };

// An empty key is taken as the separator; a key with an empty member names the entry alone.
QString where(const DesignMerge::Conflict &conflict)
{
    if (conflict.key.isEmpty())
        return MergeQuestion::tr("The separator");
    return conflict.member.isEmpty() ? MergeQuestion::tr("Entry \"%1\"").arg(conflict.key)
                                     : MergeQuestion::tr("Entry \"%1\", \"%2\"").arg(conflict.key, conflict.member);
}

} // namespace

MergeQuestion::MergeQuestion(const QString &file, const QVector<DesignMerge::Conflict> &conflicts, QWidget *parent)
    : QDialog(parent)
    , m_join(nullptr)
{
    setObjectName(QStringLiteral("conflicts"));
    setWindowTitle(tr("Both changed the same members"));
    auto *what = new QLabel(tr("Your design and the change made on disk to %1 both changed these (%n conflicts). Choose "
                               "which to keep for each; the other is lost. Nothing is saved until each one is chosen.",
                               nullptr, int(conflicts.size()))
                                .arg(file));
    what->setObjectName(QStringLiteral("what"));
    what->setWordWrap(true);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    QRadioButton *first = nullptr;
    for (const DesignMerge::Conflict &conflict : conflicts) {
        auto *row = new QGroupBox(where(conflict));
        row->setObjectName(QStringLiteral("conflict"));
        auto *mine = new QRadioButton(tr("Yours: %1").arg(conflict.mine));
        mine->setObjectName(QStringLiteral("mine"));
        if (!first)
            first = mine;
        auto *theirs = new QRadioButton(tr("Theirs, on disk: %1").arg(conflict.theirs));
        theirs->setObjectName(QStringLiteral("theirs"));
        // Neither button is checked at first, so a row counts as open until the author clicks. The
        // dialog owns the group, which keeps the pointer in m_choices valid as long as the dialog
        // lives.
        auto *choice = new QButtonGroup(this);
        choice->addButton(mine, Mine);
        choice->addButton(theirs, Theirs);
        connect(choice, &QButtonGroup::idClicked, this, &MergeQuestion::showChosen);
        m_choices << choice;
        auto *sides = new QVBoxLayout(row);
        sides->addWidget(mine);
        sides->addWidget(theirs);
        rows->addWidget(row);
    }
    rows->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_join = buttons->addButton(tr("&Join as chosen…"), QDialogButtonBox::AcceptRole);
    m_join->setObjectName(QStringLiteral("join"));
    // Never a default: Return in the list must not answer for the author.
    m_join->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Cancel)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(what);
    layout->addWidget(scroll, 1);
    layout->addWidget(buttons);
    resize(640, 420);
    // Sets the join button's first state, so it must come after m_join and m_choices are filled.
    // With no conflicts the button is enabled at once.
    showChosen();
    // The keyboard starts at the first conflict.
    if (first)
        first->setFocus();
}

void MergeQuestion::showChosen()
{
    int open = 0;
    // With three conflicts and one chosen, open ends at 2: the button stays disabled and its
    // tooltip counts 2.
    for (const QButtonGroup *choice : qAsConst(m_choices))
        open += choice->checkedId() < 0 ? 1 : 0;
    m_join->setEnabled(open == 0);
    m_join->setToolTip(open == 0 ? QString() : tr("%n conflicts not chosen yet", nullptr, open));
}

// A group with nothing chosen gives false, just as Theirs does, so the result is an answer only
// once the dialog was accepted.
QVector<bool> MergeQuestion::mine() const
{
    QVector<bool> chosen;
    for (const QButtonGroup *choice : m_choices)
        chosen << (choice->checkedId() == Mine);
    return chosen;
}
