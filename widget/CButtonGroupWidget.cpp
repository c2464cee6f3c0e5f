#include "CButtonGroupWidget.h"

#include "BarHooks.h"
#include "ButtonInfoSchema.h"
#include "CJsonReader.h"
#include "DataDirectory.h"
#include "ImageFile.h"
#include "SharedImages.h"
#include "Logger.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include <log4cplus/loggingmacros.h>

namespace {

// The bar's images, each looked at once however many buttons and separator labels show it,
// and decoded once for all bars of the process (SharedImages). An image that is no regular
// file, is empty, or whose header gives more pixels than a host should decode counts as
// missing.
class BarImages
{
public:
    BarImages(const QDir &dir, const CButtonGroupWidget *bar)
        : m_dir(dir)
        , m_bar(bar)
    {
    }

    QIcon icon(const QString &name) { return find(name).icon; }
    QPixmap pixmap(const QString &name) { return find(name).pixmap; }

private:
    const SharedImages::Shown &find(const QString &name)
    {
        const auto known = m_shown.constFind(name);
        if (known != m_shown.constEnd())
            return *known;
        const QString path = m_dir.absoluteFilePath(name);
        const SharedImages::Shown shown = SharedImages::find(path, m_bar);
        if (shown.state == ImageFile::State::TooManyPixels)
            logRefused(path, shown);
        return *m_shown.insert(name, shown);
    }

    static void logRefused(const QString &path, const SharedImages::Shown &image)
    {
        bool ok = false;
        const log4cplus::Logger logger = ovra_public::getLogger(ok);
        if (ok) {
            LOG4CPLUS_WARN_FMT(logger, "CButtonGroupWidget warning: image %s would decode to %lld pixels (%dx%d), more than %dx%d: it is not shown",
                               path.toUtf8().constData(), static_cast<long long>(image.pixels), image.size.width(),
                               image.size.height(), ImageFile::sideLimit, ImageFile::sideLimit);
        }
    }

    QDir m_dir;
    const CButtonGroupWidget *m_bar;
    QHash<QString, SharedImages::Shown> m_shown;
};

// Buttons and group are looked up anew on every call: the widget keeps no pointers to them.
// Their position in this list is their position in the bar and their id in the group.
QPushButton *buttonAt(const QWidget *widget, int index)
{
    const QList<QPushButton *> buttons = widget->findChildren<QPushButton *>();
    if (buttons.isEmpty())
        return nullptr;
    return index >= 0 && index < buttons.size() ? buttons.at(index) : buttons.first();
}

void logCut(int shown)
{
    bool ok = false;
    const log4cplus::Logger logger = ovra_public::getLogger(ok);
    if (ok) {
        LOG4CPLUS_ERROR_FMT(logger, "CButtonGroupWidget error: the configuration shows %d entries, more than a bar takes: the bar has the first %d buttons only",
                            shown, ButtonInfoSchema::buttonLimit);
    }
}

} // namespace

CButtonGroupWidget::CButtonGroupWidget(QWidget *parent, bool inEditMode)
    : QWidget(parent, Qt::WindowFlags())
    , jsonReader(nullptr)
    , editMode(inEditMode)
{
    const BarHooks hooks(this);
    buildButtonBar();
}

CButtonGroupWidget::~CButtonGroupWidget()
{
    delete jsonReader;
    jsonReader = nullptr;
    SharedImages::barGone(this);
}

void CButtonGroupWidget::buildButtonBar()
{
    jsonReader = new CJsonReader(this);
    const QMap<QString, ButtonInfo> buttonInfoMap = jsonReader->getButtonInfoMap();
    const QString separator = jsonReader->getSeparator();

    if (buttonInfoMap.isEmpty()) {
        auto *layout = new QGridLayout(this);
        auto *errorButton = new QPushButton(tr("配置错误!"));
        errorButton->setAutoDefault(false);
        layout->addWidget(errorButton);
        return;
    }

    BarImages images(DataDirectory::subdirectory(QStringLiteral("back_pixmap")), this);
    auto *layout = new QHBoxLayout(this);
    auto *group = new QButtonGroup(this);
    int id = 0;
    QLabel *lastSeparator = nullptr;

    int cut = 0;
    for (auto entry = buttonInfoMap.constBegin(); entry != buttonInfoMap.constEnd(); ++entry) {
        const ButtonInfo &info = entry.value();
        if (info.used == ButtonInfoSchema::hiddenUsed)
            continue;
        if (id == ButtonInfoSchema::buttonLimit) {
            ++cut;
            continue;
        }

        auto *button = new QPushButton(images.icon(info.icon), ButtonInfoSchema::shownCaption(info.name));
        button->setObjectName(entry.key());
        // A button whose caption reads as nothing still has a name for a screen reader.
        if (ButtonInfoSchema::readsBlank(ButtonInfoSchema::spokenCaption(info.name))) {
            const QString spoken = ButtonInfoSchema::spokenName(entry.key(), info);
            button->setAccessibleName(spoken.isEmpty() ? tr("Button %1").arg(id + 1) : spoken);
        }
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setCheckable(true);
        // In a dialog Qt makes push buttons auto-default: Return anywhere in it, and every
        // repeat of a held Ctrl+Return on the button, would click one. Only the bar's keys press.
        button->setAutoDefault(false);
        group->addButton(button, id++);
        if (!editMode)
            connect(button, &QPushButton::clicked, this, &CButtonGroupWidget::slotButtonClicked);
        layout->addWidget(button);

        if (!separator.isEmpty()) {
            // Every label shows the one decoded copy of the image.
            auto *label = new QLabel;
            label->setPixmap(images.pixmap(separator));
            layout->addWidget(label);
            lastSeparator = label;
        }
    }

    // Separators stand between buttons only.
    if (lastSeparator) {
        layout->removeWidget(lastSeparator);
        delete lastSeparator;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    if (cut > 0)
        logCut(id + cut);
}

void CButtonGroupWidget::onButtonClicked(int index)
{
    const QPointer<QPushButton> button = buttonAt(this, index);
    if (!button)
        return;
    // The signal alone: the host hears of the press before the button is checked. A host
    // that leaves the screen on the press may have deleted the bar by then.
    Q_EMIT button->clicked(false);
    if (button)
        button->setChecked(true);
}

int CButtonGroupWidget::getCheckedButton()
{
    const QButtonGroup *group = findChild<QButtonGroup *>();
    if (!group || !group->checkedButton())
        return 0;
    return group->checkedId();
}

void CButtonGroupWidget::setCheckedButton(int index)
{
    if (QPushButton *button = buttonAt(this, index))
        button->setChecked(true);
}

void CButtonGroupWidget::slotButtonClicked()
{
    // Invoked directly through the meta-object there is no sender and nothing to look up.
    const QObject *button = sender();
    if (!button)
        return;

    ButtonInfo info = jsonReader->getButtonInfo(button->objectName());
    switch (info.opt) {
    case ButtonInfoSchema::OpenGraph:
        Q_EMIT onGraphClicked(info.name, info.data);
        break;
    case ButtonInfoSchema::GoToNavigationNode:
        info.data = ButtonInfoSchema::navigationNode(info.data);
        Q_EMIT onNavigationClicked(info.name, info.data);
        break;
    case ButtonInfoSchema::StartExternProgram:
        Q_EMIT onExternClicked(info.name, info.data);
        break;
    default:
        break;
    }
}
