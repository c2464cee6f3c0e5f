/*
 * Compares a checker's reading of some bytes with a bar the module builds from them, and words the
 * first difference found. The bytes go to the module's configuration path before the bar is made,
 * and to the checker, which yields the expected model. The comparison runs from parsing to
 * behaviour: piecewise check against whole parse, text scanner against Qt's parser, then error
 * bar, buttons and separators, and at last what the presses emit. A difference returns at once, so
 * later steps rely on what earlier ones settled.
 */
#include "BarAgreement.h"

#include "CButtonGroupWidget.h"
#include "ButtonInfoSchema.h"
#include "ConfigChecker.h"
#include "DataDirectory.h"
#include "IndexedText.h"
#include "JsonMembers.h"
#include "Quoted.h"
#include "TextReport.h"

#include <QButtonGroup>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTextStream>

namespace {

// One signal with its two arguments, heard from the bar or expected by the model. An empty signal
// means that nothing was emitted.
struct Emission
{
    QString signal;
    QString first;
    QString second;
};

QString describe(const Emission &emission)
{
    return emission.signal.isEmpty() ? QStringLiteral("nothing")
                                     : emission.signal + QLatin1Char('(') + quoted(emission.first) + QStringLiteral(", ")
                                           + quoted(emission.second) + QLatin1Char(')');
}

// The scanner must find every member of the object at offset that Qt's parser keeps, with the
// value Qt gives it. Of the copies Qt takes for one member, it keeps one, under that copy's
// name: counting receives those.
QString membersDisagreement(const JsonMembers &source, int offset, const QJsonObject &object, const QString &where,
                            QHash<QString, JsonMembers::Member> *counting)
{
    const QVector<JsonMembers::Member> members = source.membersAt(offset);
    const QVector<int> kept = JsonMembers::keptCopies(members);
    for (int i = 0; i < members.size(); ++i) {
        // kept gives for each copy the index of the copy that stays, so only a copy that names
        // itself goes in: with kept {1, 1} the first is passed over and the second inserted.
        if (kept.at(i) == i)
            counting->insert(members.at(i).name, members.at(i));
    }
    // With equal counts the loop below need only look from Qt's side: if each of Qt's names is
    // found, there is no room for an extra one. counting must come in empty for this to hold.
    if (counting->size() != object.size())
        return QStringLiteral("the scanner finds %1 members%2, Qt %3").arg(counting->size()).arg(where).arg(object.size());
    for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
        const auto found = counting->constFind(member.key());
        if (found == counting->constEnd())
            return QStringLiteral("the scanner misses the member ") + quoted(member.key()) + where;
        if (source.valueOf(*found) != member.value())
            return QStringLiteral("the scanner reads another value for ") + quoted(member.key()) + where;
    }
    return QString();
}

// The same for the top level and for each entry in it.
QString scannerDisagreement(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return QString();
    const JsonMembers source(bytes);
    const QJsonObject top = document.object();
    QHash<QString, JsonMembers::Member> entries;
    // Fills entries as well, and a difference here keeps the loop from running, so each key looked
    // up there has a member with its valueOffset.
    QString difference = membersDisagreement(source, source.topOffset(), top, QString(), &entries);
    for (auto entry = top.constBegin(); difference.isEmpty() && entry != top.constEnd(); ++entry) {
        QHash<QString, JsonMembers::Member> members;
        // Entries of another type were compared by value at the top level already.
        if (entry.value().isObject())
            difference = membersDisagreement(source, entries.value(entry.key()).valueOffset, entry.value().toObject(),
                                             QStringLiteral(" in ") + quoted(entry.key()), &members);
    }
    return difference;
}

} // namespace

QString barDisagreement(const QByteArray &bytes)
{
    QFile file(DataDirectory::configFilePath());
    // A short write would give the module another text than the checker gets, so the count is
    // compared too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return QStringLiteral("cannot write ") + file.fileName();
    // Closing flushes the buffered bytes before the bar reads the file.
    file.close();

    ConfigChecker checker(QStringLiteral("ButtonGroupWidget.json"), DataDirectory::subdirectory(QStringLiteral("back_pixmap")));
    checker.check(bytes);
    const BarModel &model = checker.model();
    // The check reads each entry on its own where it can: a whole parse handed to it must
    // make it say the same, and what it counts is what the bar holds.
    const QJsonDocument parsed = QJsonDocument::fromJson(bytes);
    if (!parsed.isNull()) {
        ConfigChecker whole(QStringLiteral("ButtonGroupWidget.json"), DataDirectory::subdirectory(QStringLiteral("back_pixmap")));
        whole.check(IndexedText{bytes, parsed, {}, {}});
        const auto said = [](const ConfigChecker &c) {
            QString text;
            QTextStream out(&text);
            TextReport(out).add(c);
            out.flush();
            return text;
        };
        if (said(checker) != said(whole) || checker.result() != whole.result())
            return QStringLiteral("the check says\n%1but with a whole parse\n%2").arg(said(checker), said(whole));
        if (checker.entries() != model.entries.size() || checker.shown() != model.buttons.size())
            return QStringLiteral("the check counts %1 entries, %2 shown; the bar holds %3, %4 shown")
                .arg(checker.entries())
                .arg(checker.shown())
                .arg(model.entries.size())
                .arg(model.buttons.size());
    }
    // With a key written with a raw NUL byte the checker says it cannot tell where the members
    // stand; the bar itself is still compared.
    QString scanner = checker.hasCutKeys() ? QString() : scannerDisagreement(bytes);
    if (!scanner.isEmpty())
        return scanner;

    CButtonGroupWidget bar(nullptr, false);
    // Buttons are matched with the model by index below, so the bar must hold its children in the
    // model's order.
    const QList<QPushButton *> buttons = bar.findChildren<QPushButton *>();
    const QButtonGroup *group = bar.findChild<QButtonGroup *>();
    // An error bar is told by a missing button group and a single push button.
    if (model.errorBar()) {
        if (group || buttons.size() != 1)
            return QStringLiteral("the checker expects the error bar, the module built %1 buttons").arg(buttons.size());
        return QString();
    }
    if (!group)
        return QStringLiteral("the module built the error bar, the checker expects %1 buttons").arg(model.buttons.size());
    if (buttons.size() != model.buttons.size())
        return QStringLiteral("the module built %1 buttons, the checker expects %2").arg(buttons.size()).arg(model.buttons.size());
    const int labels = bar.findChildren<QLabel *>().size();
    if (labels != model.separators())
        return QStringLiteral("the module built %1 separators, the checker expects %2").arg(labels).arg(model.separators());

    Emission heard;
    // Makes a slot that notes the signal's name beside its two arguments. The name is kept as a
    // pointer, so it must outlive the connection, as the string literals below do.
    const auto hear = [&heard](const char *signal) {
        return [&heard, signal](const QString &first, const QString &second) {
            heard = {QLatin1String(signal), first, second};
        };
    };
    QObject::connect(&bar, &CButtonGroupWidget::onGraphClicked, hear("onGraphClicked"));
    QObject::connect(&bar, &CButtonGroupWidget::onNavigationClicked, hear("onNavigationClicked"));
    QObject::connect(&bar, &CButtonGroupWidget::onExternClicked, hear("onExternClicked"));
    for (int i = 0; i < buttons.size(); ++i) {
        const BarButton &expected = model.buttons.at(i);
        QPushButton *button = buttons.at(i);
        // The text is compared in its shown form, while the signal below must carry the name as
        // configured. Ids must run from 0 in bar order, since the press goes by index.
        if (button->objectName() != expected.key || button->text() != ButtonInfoSchema::shownCaption(expected.info.name) || group->id(button) != i)
            return QStringLiteral("button %1 is %2 %3 with id %4, the checker expects %5 %6")
                .arg(i)
                .arg(quoted(button->objectName()), quoted(button->text()))
                .arg(group->id(button))
                .arg(quoted(expected.key), quoted(expected.info.name));
        // Cleared before each press, or a button that emits nothing would seem to repeat the one
        // before it. The connections are direct, so heard is filled when onButtonClicked returns.
        heard = {};
        bar.onButtonClicked(i);
        const Emission want{expected.signal, expected.signal.isEmpty() ? QString() : expected.info.name,
                            expected.signal.isEmpty() ? QString() : expected.payload};
        if (heard.signal != want.signal || heard.first != want.first || heard.second != want.second)
            return QStringLiteral("pressing button %1 emits %2, the checker expects %3").arg(i).arg(describe(heard), describe(want));
    }
    return QString();
}
