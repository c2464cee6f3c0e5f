<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>CheckTotals</name>
    <message numerus="yes">
        <source>%n files</source>
        <translation>
            <numerusform>%n file</numerusform>
            <numerusform>%n files</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n error</numerusform>
            <numerusform>%n errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ConfigChecker</name>
    <message numerus="yes">
        <source>%n entries</source>
        <extracomment>What a file holds, as &quot;3 entries, 2 shown, 1 hidden; 1 error, 2 warnings&quot;.</extracomment>
        <translation>
            <numerusform>%n entry</numerusform>
            <numerusform>%n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n errors</source>
        <translation>
            <numerusform>%n error</numerusform>
            <numerusform>%n errors</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n warnings</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DesignPanel</name>
    <message numerus="yes">
        <source>%n images</source>
        <translation>
            <numerusform>%n image</numerusform>
            <numerusform>%n images</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>adding %n entries</source>
        <translation>
            <numerusform>adding %n entry</numerusform>
            <numerusform>adding %n entries</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Added %n entries, one for each image, under the keys %1 to %2.</source>
        <translation>
            <numerusform>Added %n entry, one for each image, under the keys %1 to %2.</numerusform>
            <numerusform>Added %n entries, one for each image, under the keys %1 to %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MergeQuestion</name>
    <message numerus="yes">
        <source>Your design and the change made on disk to %1 both changed these (%n conflicts). Choose which to keep for each; the other is lost. Nothing is saved until each one is chosen.</source>
        <translation>
            <numerusform>Your design and the change made on disk to %1 both changed this (%n conflict). Choose which to keep; the other is lost. Nothing is saved until it is chosen.</numerusform>
            <numerusform>Your design and the change made on disk to %1 both changed these (%n conflicts). Choose which to keep for each; the other is lost. Nothing is saved until each one is chosen.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n conflicts not chosen yet</source>
        <translation>
            <numerusform>%n conflict not chosen yet</numerusform>
            <numerusform>%n conflicts not chosen yet</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>SaveFlow</name>
    <message numerus="yes">
        <source>Your changes joined with %1 as it is now, %n of yours given up for the file&apos;s; these lines change:</source>
        <translation>
            <numerusform>Your changes joined with %1 as it is now, %n of yours given up for the file&apos;s; these lines change:</numerusform>
            <numerusform>Your changes joined with %1 as it is now, %n of yours given up for the file&apos;s; these lines change:</numerusform>
        </translation>
    </message>
</context>
</TS>
