#pragma once

#include <QString>
#include <QtGlobal>

// One button's entry of the configuration file.
struct ButtonInfo
{
    QString name;   // caption, also sent with the activation signals
    qint32 used = 0; // 2 hides the entry
    qint32 opt = 0;  // 1 display, 2 navigation node, 3 external program
    QString icon;   // image file in the image directory
    qint32 web = 0;
    QString data;   // payload sent with the activation signals
    QString webData;
};
