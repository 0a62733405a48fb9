#include "screens/focusring.h"

#include "app/screen.h"

#include <QApplication>
#include <QEvent>
#include <QFocusFrame>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleHintReturnMask>

namespace {

// How far the ring reaches out of the control's box, and how far into it.
constexpr int Outside = 3;
constexpr int Inside = 1;

// The ring's own margins and no mask: it draws itself.
class RingStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            return Outside;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_FocusFrame_Mask) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

// A focus frame follows its control as it moves, hides and shows, stays above it, lets the mouse
// through, and is no control of its own to screen readers.
class FocusRing : public QFocusFrame {
public:
    explicit FocusRing(QWidget* parent) : QFocusFrame(parent) {
        static RingStyle* const style = new RingStyle;
        setStyle(style);
        setObjectName(QStringLiteral("FocusRing"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect ring = rect();
        const int width = Outside + Inside;
        for (int i = 0; i < width; ++i) {
            const bool edge = i == 0 || i == width - 1;
            painter.setPen(edge ? Qt::black : Qt::white);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(ring.adjusted(i, i, -i - 1, -i - 1));
        }
    }
};

class FocusWatch : public QObject {
public:
    bool keysUsed = false;
    bool suspended = false;
    QPointer<FocusRing> ring;

    void follow(QWidget* control) {
        if (!keysUsed || suspended || !control || !qobject_cast<Screen*>(control->window()) ||
            control->isWindow()) {
            return; // a message box or an open drop-down list: the ring stays where it was
        }
        if (!ring || ring->window() != control->window()) {
            delete ring;
            ring = new FocusRing(control->window());
        }
        ring->setWidget(control);
        ring->show();
    }

    void reset() {
        keysUsed = false;
        suspended = false;
        delete ring;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!keysUsed && event->type() == QEvent::KeyPress) {
            keysUsed = true;
            follow(QApplication::focusWidget());
        }
        return QObject::eventFilter(watched, event);
    }
};

FocusWatch* Watch() {
    static FocusWatch* const watch = [] {
        auto* made = new FocusWatch;
        made->setParent(qApp);
        qApp->installEventFilter(made);
        QObject::connect(qApp, &QApplication::focusChanged, made,
                         [made](QWidget*, QWidget* now) { made->follow(now); });
        return made;
    }();
    return watch;
}

} // namespace

void RingTheFocusOnceKeysAreUsed() {
    Watch();
}

QWidget* RingedControl() {
    const FocusWatch* watch = Watch();
    return watch->ring && watch->ring->isVisible() ? watch->ring->widget() : nullptr;
}

void ResetFocusRingForTesting() {
    Watch()->reset();
}

void SuspendFocusRingForTesting() {
    Watch()->reset();
    Watch()->suspended = true;
}
