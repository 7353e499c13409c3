// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The accessible tree of a window as a screen reader walks it in-process,
// through QAccessible: every object it reaches that it would read out, and
// what is wrong with the names they have.

#include <QAccessible>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace vistamond::test {

// The roles a screen reader stops at and reads by name.
inline bool isReadRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::EditableText:
    case QAccessible::ToolBar:
    case QAccessible::MenuBar:
    case QAccessible::PageTabList:
    case QAccessible::PageTab:
    case QAccessible::Graphic:
    case QAccessible::Link:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// What is wrong with the names in a window's accessible tree, one line
// each: a control the reader stops at with no name, a name that is an
// object name (a name for the program, such as "BarMain") rather than one
// for the user, a name two controls share, and a picture read as a filler.
inline QStringList accessibleNameProblems(QWidget* window)
{
    QStringList problems;
    QSet<QString> objectNames;
    for (const QObject* object : window->findChildren<QObject*>()) {
        if (!object->objectName().isEmpty()) {
            objectNames.insert(object->objectName());
        }
    }
    QHash<QString, int> seen;
    std::function<void(QAccessibleInterface*, const QString&)> walk =
        [&](QAccessibleInterface* node, const QString& path) {
            if (!node || !node->isValid() || node->state().invisible) {
                return;
            }
            const QAccessible::Role role = node->role();
            const QString name = node->text(QAccessible::Name).trimmed();
            const QString where = path + QLatin1Char('/') + QString::number(int(role));
            QString objectName;
            if (QObject* object = node->object()) {
                objectName = object->objectName();
                if (object->inherits("vistamond::ui::PictureBox") && !isReadRole(role)) {
                    problems << QStringLiteral("%1: a picture read as a filler").arg(objectName);
                }
            }
            if (isReadRole(role)) {
                const QString label = objectName.isEmpty() ? where : objectName;
                if (name.isEmpty()) {
                    problems << QStringLiteral("%1: no name").arg(label);
                } else if (objectNames.contains(name) || name.startsWith(QLatin1String("qt_"))) {
                    problems << QStringLiteral("%1: the internal name \"%2\"").arg(label, name);
                } else if (++seen[QString::number(int(role)) + QLatin1Char(':') + name] == 2) {
                    problems << QStringLiteral("%1: \"%2\" is the name of another control too")
                                    .arg(label, name);
                }
            }
            for (int i = 0; i < node->childCount(); ++i) {
                walk(node->child(i), where);
            }
        };
    walk(QAccessible::queryAccessibleInterface(window), QString());
    return problems;
}

} // namespace vistamond::test
