#pragma once

class QWidget;

// Keeps a widget from screen readers (it is shown all the same): a painted text that another object
// already says, so that it is not read twice. Call it before anything asks for the widget's
// accessible object, or right after, which makes that object anew.
void HideFromScreenReaders(QWidget* widget);
