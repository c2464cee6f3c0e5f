#pragma once

#include <QString>
#include <QWidget>

class CJsonReader;

// A bar of checkable push buttons, one per shown entry of ButtonGroupWidget.json, in one
// exclusive group. Pressing a button emits the signal that its entry's action names.
//
// The host reaches the signals and slots by name: their order, names, parameters and
// default arguments are interface and must not change.
class CButtonGroupWidget : public QWidget
{
    Q_OBJECT

public:
    // In edit mode the bar looks and checks the same, but pressing a button emits nothing.
    CButtonGroupWidget(QWidget *parent, bool inEditMode);
    ~CButtonGroupWidget() override;

Q_SIGNALS:
    void onNavigationClicked(QString objName, QString naviNode);
    void onGraphClicked(QString objName, QString graph);
    void onExternClicked(QString objName, QString program);

public Q_SLOTS:
    // Presses the button at index as if for the host: its signal first, then it is checked.
    // An index outside the bar presses the first button.
    void onButtonClicked(int index = 0);
    // The group id (bar position) of the checked button; 0 when none is.
    int getCheckedButton();
    // Checks the button at index without emitting anything.
    void setCheckedButton(int index = 0);

private Q_SLOTS:
    void slotButtonClicked();

private:
    void buildButtonBar();

    CJsonReader *jsonReader;
    bool editMode;
};
