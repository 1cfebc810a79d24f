// The shape every screen has: it draws itself from its own state into the
// console model and answers each piece of input with a reaction. Only the
// run loop reads input; it hands each event to the screen on top and
// carries out what that screen answers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "console/driver.h"

namespace ui {

class Screen;

// What the run loop does after a screen has handled an event.
struct Reaction {
    enum class Kind {
        Stay,    // nothing more: the screen drew what changed itself, if anything
        Redraw,  // draw the screens again from state
        Close,   // this screen is done; `then` runs for the screen below
        Open,    // put `screen` on top of this one
        Quit,    // leave every screen
    };
    Kind kind = Kind::Stay;
    std::unique_ptr<Screen> screen;
    // Close: what the screen below does once this one is gone, with the
    // value a dialog was opened for (the continuation its opener gave it);
    // none: it is only drawn again.
    std::function<Reaction()> then;

    static Reaction stay() { return {}; }
    static Reaction redraw() { return {Kind::Redraw, nullptr, {}}; }
    static Reaction close() { return {Kind::Close, nullptr, {}}; }
    static Reaction closeThen(std::function<Reaction()> then) { return {Kind::Close, nullptr, std::move(then)}; }
    static Reaction open(std::unique_ptr<Screen> s) { return {Kind::Open, std::move(s), {}}; }
    static Reaction quit() { return {Kind::Quit, nullptr, {}}; }
};

// What the screen that opened a dialog does with the dialog's value: a
// line number, a text, a row chosen. It runs once the dialog has closed.
template <class T>
using Then = std::function<Reaction(T)>;

// A dialog's value handed on: the continuation run with it as the dialog
// closes.
template <class T>
Reaction closeWith(const Then<T>& then, T value) {
    return Reaction::closeThen([then, value = std::move(value)]() { return then(value); });
}

// A pointer event as a screen sees it: cells 0-based, within the screen.
// A release reaches only the screen that had the press; `fromX`/`fromY`
// tell where that press was.
struct Pointer {
    conio::PointerAction action = conio::PointerAction::Press;
    int button = 0;  // 1 left, 2 right, 3 middle; 0 for the wheel
    int x = 0, y = 0;
    int fromX = 0, fromY = 0;
};

class Screen {
public:
    virtual ~Screen() = default;

    // Takes the console's size: when the screen opens and after every
    // resize that leaves room enough for the screens.
    virtual void layOut(int width, int height) = 0;
    // Draws the screen into the console model from its state. A screen that
    // is not opaque is drawn over the one beneath, which is drawn first.
    virtual void draw() = 0;
    virtual bool opaque() const { return true; }
    // Whether the text cursor shows (only while text is being typed); the
    // screen leaves it in place when it draws.
    virtual bool showsCursor() const { return false; }

    // Once, after the screen was first drawn: what it looks up only once
    // it is seen (so that opening it pays nothing for it).
    virtual Reaction onShown() { return Reaction::stay(); }

    virtual Reaction onKey(int key) = 0;
    virtual Reaction onPointer(const Pointer&) { return Reaction::stay(); }
    // Whether `key` still works while the terminal is too small: only the
    // ways out do.
    virtual bool isWayOut(int key) const = 0;
};

}  // namespace ui
