<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- German: what Qt's German catalogue lacks of the dialogs the program shows.
     Installed over Qt's catalogue: platform/qt_translations.cpp. -->
<TS version="2.1" language="de" sourcelanguage="en">
<context>
    <name>QAbstractFileIconProvider</name>
    <message>
        <source>Folder</source>
        <comment>All other platforms</comment>
        <translation>Ordner</translation>
    </message>
</context>
</TS>
