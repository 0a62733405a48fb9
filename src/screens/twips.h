#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The screens and their controls are laid out in twips; one logical pixel is 15 twips.
inline int TwipsToPixels(int twips) {
    return (twips + 7) / 15;
}

// Positions and sizes in twips, converted to logical pixels.
inline QPoint TwipsPoint(int x, int y) {
    return {TwipsToPixels(x), TwipsToPixels(y)};
}
inline QSize TwipsSize(int width, int height) {
    return {TwipsToPixels(width), TwipsToPixels(height)};
}
inline QRect TwipsRect(int x, int y, int width, int height) {
    return {TwipsPoint(x, y), TwipsSize(width, height)};
}
