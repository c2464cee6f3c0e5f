/*
 * Declares the root object that Qt's plugin loader gives a host, which casts it to
 * CPluginWidgetInterface by id and calls createWidget; it declares no fields, so bars share no
 * state through it.
 */
#pragma once

#include "CPluginWidgetInterface.h"

#include <QObject>

// The module's root object: it only makes CButtonGroupWidget bars.
class CButtonGroupPluginWidget : public QObject, public CPluginWidgetInterface
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID CPluginWidgetInterface_iid FILE "ButtonGroupWidgetMetaData.json")
    Q_INTERFACES(CPluginWidgetInterface)

public:
    explicit CButtonGroupPluginWidget(QObject *parent = nullptr);
    ~CButtonGroupPluginWidget() override;

    bool createWidget(QWidget *parent, bool editMode, QWidget **widget, QObject **object,
                      QVector<void *> args) override;
    void release() override;
};
