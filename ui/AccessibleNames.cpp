// SPDX-License-Identifier: MIT
#include "ui/AccessibleNames.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QScrollBar>
#include <QString>
#include <QWidget>
#include <array>
#include <span>
#include <string_view>

namespace zerbin::ui {

namespace {

// Gives each window's controls the names and descriptions a screen reader announces. Each table
// pairs object names with texts, and each public function hands its own table to Apply, which
// looks every row's control up in the window, sets the texts that are not empty and carries the
// name on to scroll bars and drop-down lists. The controls must already exist and bear their
// object names when a function is called, because a row without a match is skipped silently. The
// 26 plugboard letters have no rows; a loop names them from their number.
struct AccessibleText {
  std::string_view object;       // the control's object name
  std::string_view name;         // what a screen reader calls it
  std::string_view description;  // what it does, where the name does not say it
};

// The slots read left to right as the boxes stand: slot 0 is the slow rotor.
constexpr std::array kMainWindow = std::to_array<AccessibleText>({
    {"Zerbin", "", "Three-rotor cipher machine"},
    {"client", "Cipher machine", ""},
    {"SpeedPanel", "Toolbar", ""},
    {"OpenBtn", "Open", "Open a text file into the clear text"},
    {"SaveBtn", "Save", "Save the cipher text to a file"},
    {"CutBtn", "Cut", "Not available"},
    {"CopyBtn", "Copy", "Copy the whole cipher text to the clipboard"},
    {"PasteBtn", "Paste", "Paste the clipboard into the clear text without enciphering it"},
    {"ExitBtn", "Exit", "Close Zerbin"},
    {"Label1", "Clear Text", ""},
    {"Label2", "Cipher Text", ""},
    {"Label3", "Key selection", ""},
    {"Label4", "Rotors selection", ""},
    {"ClearText", "Clear text",
     "Each letter typed here is enciphered at once; a click empties both panes"},
    {"CipherText", "Cipher text", "The enciphered message, read-only"},
    {"ClearAll", "Clear all", "Empty both panes; the rotors stay where they are"},
    {"CphAll", "Cipher all", "Encipher the whole clear text in one go"},
    {"Bevel1", "Left rotor position frame", ""},
    {"Bevel2", "Middle rotor position frame", ""},
    {"Bevel3", "Right rotor position frame", ""},
    {"Bevel4", "Left rotor frame", ""},
    {"Bevel5", "Middle rotor frame", ""},
    {"Bevel6", "Right rotor frame", ""},
    {"letter1", "Left rotor position", "The letter the left rotor stands at"},
    {"letter2", "Middle rotor position", "The letter the middle rotor stands at"},
    {"letter3", "Right rotor position",
     "The letter the right rotor stands at; it steps with every letter"},
    {"up1", "Left rotor position up", "Step the left rotor to the next letter"},
    {"up2", "Middle rotor position up", "Step the middle rotor to the next letter"},
    {"up3", "Right rotor position up", "Step the right rotor to the next letter"},
    {"dn1", "Left rotor position down", "Step the left rotor back one letter"},
    {"dn2", "Middle rotor position down", "Step the middle rotor back one letter"},
    {"dn3", "Right rotor position down", "Step the right rotor back one letter"},
    {"kr1", "Left rotor", "Which of the rotors I to V sits in the left slot"},
    {"kr2", "Middle rotor", "Which of the rotors I to V sits in the middle slot"},
    {"kr3", "Right rotor", "Which of the rotors I to V sits in the right slot"},
    {"kr1up", "Left rotor up", "Put the next rotor in the left slot"},
    {"kr2up", "Middle rotor up", "Put the next rotor in the middle slot"},
    {"kr3up", "Right rotor up", "Put the next rotor in the right slot"},
    {"kr1dn", "Left rotor down", "Put the previous rotor in the left slot"},
    {"kr2dn", "Middle rotor down", "Put the previous rotor in the middle slot"},
    {"kr3dn", "Right rotor down", "Put the previous rotor in the right slot"},
    {"krstatus", "Rotor check",
     "Whether the three rotors can be used: they must be three different rotors"},
    {"LScramble", "Letter scramble", "Open the plugboard window to pair letters"},
    {"StatusBar", "Status bar", ""},
    {"MainMenu1", "Menu bar", ""},
    {"File1", "File", ""},
    {"Edit1", "Edit", ""},
    {"Tools1", "Tools", ""},
    {"x1", "Info", ""},
});

// The numbered labels start at 27 here because NameLettersControls names Label1 to Label26 in a
// loop. A row added for one of those would be overwritten by it.
constexpr std::array kLetters = std::to_array<AccessibleText>({
    {"Letters", "", "Plugboard: pick two letters to exchange them"},
    {"Label27", "Choose couples to scramble", ""},
    {"Label28", "Scrambled alphabet", ""},
    {"alphabet_edit", "Scrambled alphabet",
     "The plugboard: the letter each of A to Z is exchanged with, in order"},
    {"Confirm", "Confirm", "Close the window; the pairs already took effect"},
    {"PasteButton", "Paste from clipboard", "Take a new plugboard alphabet from the clipboard"},
    {"CopyButton", "Copy to clipboard", "Copy the plugboard alphabet to the clipboard"},
    {"Reset", "Reset", "Put every letter back in its own place"},
});

constexpr std::array kAbout = std::to_array<AccessibleText>({
    {"Aboutme", "", "About Zerbin: author, date and version"},
    {"Panel1", "About Zerbin", ""},
});

// The object names must match those TFindSettings::createControls sets. FindStart's name covers
// both captions, since the same button reads Start or Stop depending on whether a search runs.
constexpr std::array kFind = std::to_array<AccessibleText>({
    {"FindSettings", "", "Search for the rotors, start positions and plugboard of a cipher text"},
    {"FindCipher", "Cipher text to search", "Filled from the clear text when the window opens"},
    {"FindCrib", "Crib", "Clear text known to be in the message; may be empty"},
    {"FindAt", "Crib place", "The cipher letter the crib starts at, from 0; empty means anywhere"},
    {"FindStart", "Start or stop the search", ""},
    {"FindProgress", "Search progress", "The stage and the time left"},
    {"FindResult", "Search result",
     "The settings found and the first lines of the message, or why nothing was found"},
    {"FindChoice", "Settings to apply",
     "The likelier settings, or a close rival that reads some letters otherwise"},
    {"FindApply", "Apply settings", "Set the rotors, start positions and plugboard found"},
    {"FindClose", "Close", "Close the window; a running search stops"},
});

// The size is passed along because a string_view need not end in a NUL. The bytes are taken as
// UTF-8.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// findChild looks only at descendants, so the window is compared first; without that, rows such as
// Zerbin or FindSettings, which stand for the window itself, would find nothing. Returns null if
// no widget has the name.
QWidget* Find(QWidget* window, std::string_view object) {
  const QString name = Text(object);
  if (window->objectName() == name) return window;
  return window->findChild<QWidget*>(name);
}

// Reads the area's accessible name, so that must be set before the call. The area named "Clear
// text" gets two bars, both called "Clear text scroll bar".
void NameScrollBars(QAbstractScrollArea* area) {
  for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
    bar->setAccessibleName(area->accessibleName() + QStringLiteral(" scroll bar"));
}

// An empty name leaves the one Qt derives (a window's title, a label's text).
// A control's own scroll bars are named after it.
void Apply(QWidget* window, std::span<const AccessibleText> table) {
  for (const AccessibleText& row : table) {
    QWidget* control = Find(window, row.object);
    // A row whose control is absent is passed over, and the rest of the table still applies.
    if (!control) continue;
    if (!row.name.empty()) control->setAccessibleName(Text(row.name));
    if (!row.description.empty()) control->setAccessibleDescription(Text(row.description));
    // Comes after the control's own name is set, because the bars' names are built from it. The
    // cast gives null for a control that does not scroll.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) NameScrollBars(area);
    // A box's list of choices, which opens below it.
    if (auto* box = qobject_cast<QComboBox*>(control)) {
      // For FindChoice the list becomes "Settings to apply choices". It must be named before the
      // next line, which makes its bars "Settings to apply choices scroll bar".
      box->view()->setAccessibleName(box->accessibleName() + QStringLiteral(" choices"));
      NameScrollBars(box->view());
    }
  }
}

}  // namespace

void NameMainWindowControls(QWidget* window) {
  Apply(window, kMainWindow);
}

// Names the window's other controls from the table, then the letters by number. The two steps
// touch different labels, so their order does not matter.
void NameLettersControls(QWidget* window) {
  Apply(window, kLetters);
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Labels count from 1: A gives Label1, C gives Label3 and Z gives Label26.
    const int n = letter - 'A' + 1;
    auto* label = window->findChild<QWidget*>(QStringLiteral("Label%1").arg(n));
    // A missing label skips just its own letter; the loop goes on with the next.
    if (!label) continue;
    label->setAccessibleName(QStringLiteral("Plugboard letter %1").arg(QLatin1Char(letter)));
    label->setAccessibleDescription(QStringLiteral("Pick %1 for a pair").arg(QLatin1Char(letter)));
  }
}

void NameAboutControls(QWidget* window) {
  Apply(window, kAbout);
}

// Called at the end of TFindSettings' constructor, once createControls has made the widgets and
// given them their object names.
void NameFindControls(QWidget* window) {
  Apply(window, kFind);
}

}  // namespace zerbin::ui
