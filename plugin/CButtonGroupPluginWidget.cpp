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
    *widget = bar;
    *object = bar;
    return true;
}

void CButtonGroupPluginWidget::release()
{
}
