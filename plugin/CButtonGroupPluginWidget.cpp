#include "CButtonGroupPluginWidget.h"

#include "CButtonGroupWidget.h"

CButtonGroupPluginWidget::CButtonGroupPluginWidget(QObject *parent)
    : QObject(parent)
{
}

CButtonGroupPluginWidget::~CButtonGroupPluginWidget() = default;

bool CButtonGroupPluginWidget::createWidget(QWidget *parent, bool editMode, QWidget **widget, QObject **object,
                                            QVector<void *> args)
{
    Q_UNUSED(args)
    auto *bar = new CButtonGroupWidget(parent, editMode);
    // A host that wants only one of the two passes null for the other.
    if (widget)
        *widget = bar;
    if (object)
        *object = bar;
    return true;
}

void CButtonGroupPluginWidget::release()
{
}
