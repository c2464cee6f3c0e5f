#pragma once

#include "ButtonGroupWidgetVersion.h"

#include <QObject>
#include <QVector>
#include <QtPlugin>

class QWidget;

#define CPluginWidgetInterface_iid "ovra.PluginWidgetInterface/1.0"

// What a host asks of a widget plugin: widgets, made on demand. Host and plugin share this
// declaration; the host finds the interface on the plugin's root object by its id.
class CPluginWidgetInterface
{
public:
    virtual ~CPluginWidgetInterface() {}

    // Makes a new widget, a child of parent (a top-level widget when parent is null), and
    // stores it in both *widget and *object; a null out-parameter is skipped. The widget belongs to its parent, or to the host
    // when parent is null; the plugin keeps no reference to it. In edit mode its buttons
    // check but emit nothing. args is reserved for host-specific values; it is not read.
    // The result is true whenever the call returns.
    virtual bool createWidget(QWidget *parent, bool editMode, QWidget **widget, QObject **object,
                              QVector<void *> args) = 0;

    // Nothing to release: widgets belong to their parents.
    virtual void release() = 0;
};

Q_DECLARE_INTERFACE(CPluginWidgetInterface, CPluginWidgetInterface_iid)
