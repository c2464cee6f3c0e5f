<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CButtonGroupWidget</name>
    <message>
        <location filename="CButtonGroupWidget.cpp" line="51"/>
        <source>配置错误!</source>
        <translation>Configuration error!</translation>
    </message>
    <message>
        <location filename="CButtonGroupWidget.cpp" line="135"/>
        <source>Button %1</source>
        <translation>Button %1</translation>
    </message>
    <message>
        <location filename="BarAccessible.cpp" line="16"/>
        <source>Button bar</source>
        <translation>Button bar</translation>
    </message>
</context>
</TS>
