#include "CButtonGroupWidget.h"

#include "BarHooks.h"
#include "ButtonInfoSchema.h"
#include "CJsonReader.h"
#include "DataDirectory.h"

#include <QButtonGroup>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <sys/stat.h>

namespace {

// Buttons and group are looked up anew on every call: the widget keeps no pointers to them.
// Their position in this list is their position in the bar and their id in the group.
QPushButton *buttonAt(const QWidget *widget, int index)
{
    const QList<QPushButton *> buttons = widget->findChildren<QPushButton *>();
    if (buttons.isEmpty())
        return nullptr;
    return index >= 0 && index < buttons.size() ? buttons.at(index) : buttons.first();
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
}

void CButtonGroupWidget::buildButtonBar()
{
    jsonReader = new CJsonReader(this);
    const QMap<QString, ButtonInfo> buttonInfoMap = jsonReader->getButtonInfoMap();
    const QString separator = jsonReader->getSeparator();

    if (buttonInfoMap.isEmpty()) {
        auto *layout = new QGridLayout(this);
        auto *errorButton = new QPushButton(tr("配置错误!"));
        layout->addWidget(errorButton);
        return;
    }

    const QDir imageDir = DataDirectory::subdirectory(QStringLiteral("back_pixmap"));
    // An image that is there but is no file, such as a FIFO, would block the host's GUI
    // thread in open() for good: it counts as missing.
    // One look per image, however many buttons name it: the bar costs what its Qt widgets do.
    QHash<QString, QString> images;
    const auto imagePath = [&imageDir, &images](const QString &name) {
        const auto known = images.constFind(name);
        if (known != images.constEnd())
            return *known;
        const QString path = imageDir.absoluteFilePath(name);
        struct stat status{};
        const bool special = ::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)
            && !S_ISDIR(status.st_mode);
        images.insert(name, special ? QString() : path);
        return special ? QString() : path;
    };
    auto *layout = new QHBoxLayout(this);
    auto *group = new QButtonGroup(this);
    int id = 0;
    QLabel *lastSeparator = nullptr;

    for (auto entry = buttonInfoMap.constBegin(); entry != buttonInfoMap.constEnd(); ++entry) {
        const ButtonInfo &info = entry.value();
        if (info.used == ButtonInfoSchema::hiddenUsed)
            continue;

        auto *button = new QPushButton(QIcon(imagePath(info.icon)), info.name);
        button->setObjectName(entry.key());
        // A button without a caption still has a name for a screen reader.
        if (info.name.isEmpty())
            button->setAccessibleName(ButtonInfoSchema::spokenName(entry.key(), info));
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        button->setCheckable(true);
        group->addButton(button, id++);
        if (!editMode)
            connect(button, &QPushButton::clicked, this, &CButtonGroupWidget::slotButtonClicked);
        layout->addWidget(button);

        if (!separator.isEmpty()) {
            // Each label loads its own copy of the image.
            auto *label = new QLabel;
            label->setPixmap(QPixmap(imagePath(separator)));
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
}

void CButtonGroupWidget::onButtonClicked(int index)
{
    QPushButton *button = buttonAt(this, index);
    if (!button)
        return;
    // The signal alone: the host hears of the press before the button is checked.
    Q_EMIT button->clicked(false);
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
