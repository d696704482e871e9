// SPDX-License-Identifier: MIT
// What a screen reader finds: every control of the windows, reached through
// the accessibility tree, has a name that says what it is.
#include <QAbstractButton>
#include <QAccessible>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "program_fixture.h"
#include "ui/LetterPath.h"

using zerbin::test::Program;

namespace {

// Plain copies of what one interface answered, so the list can be read after the walk without
// holding on to the interfaces.
struct Node {
  QString object;  // the object name, or the class name where there is none
  QString name;
  QString description;
  QAccessible::Role role;
};

// An interface may have no QObject behind it. The marker returned then has no "qt_" prefix, so
// such a node is still held to the naming rules.
QString ObjectName(QObject* object) {
  if (!object) return QStringLiteral("<no object>");
  if (!object->objectName().isEmpty()) return object->objectName();
  return QString::fromLatin1(object->metaObject()->className());
}

// Lists the node first, then its children in index order, to any depth. A null or invalid node
// ends its branch, so a window that was not found gives an empty list.
void Walk(QAccessibleInterface* node, QList<Node>& out) {
  if (!node || !node->isValid()) return;
  out.append({ObjectName(node->object()), node->text(QAccessible::Name),
              node->text(QAccessible::Description), node->role()});
  for (int i = 0; i < node->childCount(); ++i) Walk(node->child(i), out);
}

// A scroll area's viewport and scroll-bar holder are Qt's own parts, not
// controls: nothing is announced for them.
bool QtPart(const Node& node) {
  // Passes over the one node only: Walk has listed its children as nodes of their own, and these
  // are still checked.
  return node.object.startsWith(QLatin1String("qt_"));
}

// Test rows carry this value instead of a widget pointer, because QTest runs the _data functions
// before init() has made a Program.
enum class Window { Main, Letters, About, LetterPath, Find };

}  // namespace

class AccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // QTest calls this before every data row, so clicks and steps made in one test don't reach the
  // next. If the check fails, the test function is not run.
  void init() {
    program_ = std::make_unique<Program>();
    QVERIFY(program_->exposed);
  }
  // Destroys the windows before the next init(). Left to the assignment there, the new Program
  // would be built while the old one still existed.
  void cleanup() { program_.reset(); }

  void names_data();
  void names();
  void everyControlIsNamed_data();
  void everyControlIsNamed();
  void selectorsAreSpinBoxesAndTheCheckAStatus();

 private:
  // The letter path and find windows are looked up as children of the main window, and are null if
  // absent. The pointers last only until cleanup().
  QWidget* window(Window which) {
    switch (which) {
      case Window::Main:
        return &program_->main();
      case Window::Letters:
        return &program_->letters();
      case Window::About:
        return &program_->aboutme();
      case Window::LetterPath:
        return program_->main().findChild<TLetterPath*>(QStringLiteral("LetterPath"));
      case Window::Find:
        return program_->main().findChild<QWidget*>(QStringLiteral("FindSettings"));
    }
    return nullptr;
  }

  std::unique_ptr<Program> program_;
};

void AccessibilityTest::names_data() {
  QTest::addColumn<Window>("window");
  QTest::addColumn<QString>("object");
  QTest::addColumn<QString>("name");
  // The window goes into the row's tag because object names repeat: "main Label1", "letters
  // Label1" and "about Label1" are three different rows.
  const auto row = [](Window window, const QString& object, const QString& name) {
    const char* where = window == Window::Main         ? "main"
                        : window == Window::Letters    ? "letters"
                        : window == Window::LetterPath ? "letter path"
                        : window == Window::Find       ? "find"
                                                       : "about";
    QTest::addRow("%s %s", where, qPrintable(object)) << window << object << name;
  };
  const Window M = Window::Main;
  const QString sides[] = {QStringLiteral("Left"), QStringLiteral("Middle"),
                           QStringLiteral("Right")};
  // Object names count from 1 and the sides from 0: s = 0 gives letter1, up1, dn1, kr1, kr1up and
  // kr1dn, all expected to begin with "Left".
  for (int s = 0; s < 3; ++s) {
    const QString n = QString::number(s + 1);
    row(M, QStringLiteral("letter") + n, sides[s] + QStringLiteral(" rotor position"));
    row(M, QStringLiteral("up") + n, sides[s] + QStringLiteral(" rotor position up"));
    row(M, QStringLiteral("dn") + n, sides[s] + QStringLiteral(" rotor position down"));
    row(M, QStringLiteral("kr") + n, sides[s] + QStringLiteral(" rotor"));
    row(M, QStringLiteral("kr%1up").arg(n), sides[s] + QStringLiteral(" rotor up"));
    row(M, QStringLiteral("kr%1dn").arg(n), sides[s] + QStringLiteral(" rotor down"));
  }
  row(M, QStringLiteral("Zerbin"), QStringLiteral("Zerbin!"));
  row(M, QStringLiteral("OpenBtn"), QStringLiteral("Open"));
  row(M, QStringLiteral("SaveBtn"), QStringLiteral("Save"));
  row(M, QStringLiteral("CutBtn"), QStringLiteral("Cut"));
  row(M, QStringLiteral("CopyBtn"), QStringLiteral("Copy"));
  row(M, QStringLiteral("PasteBtn"), QStringLiteral("Paste"));
  row(M, QStringLiteral("ExitBtn"), QStringLiteral("Exit"));
  row(M, QStringLiteral("ClearText"), QStringLiteral("Clear text"));
  row(M, QStringLiteral("CipherText"), QStringLiteral("Cipher text"));
  row(M, QStringLiteral("ClearAll"), QStringLiteral("Clear all"));
  row(M, QStringLiteral("CphAll"), QStringLiteral("Cipher all"));
  row(M, QStringLiteral("krstatus"), QStringLiteral("Rotor check"));
  row(M, QStringLiteral("LScramble"), QStringLiteral("Letter scramble"));
  // The comparison heeds case: this label is "Clear Text", while the ClearText object above is
  // "Clear text".
  row(M, QStringLiteral("Label1"), QStringLiteral("Clear Text"));
  row(M, QStringLiteral("Label2"), QStringLiteral("Cipher Text"));
  row(M, QStringLiteral("File1"), QStringLiteral("File"));
  row(M, QStringLiteral("Exit1"), QStringLiteral("Exit"));
  row(M, QStringLiteral("x1"), QStringLiteral("Info"));
  row(M, QStringLiteral("z1"), QStringLiteral("Autore"));
  const Window L = Window::Letters;
  row(L, QStringLiteral("Letters"), QStringLiteral("Letters"));
  // The number is the letter's place in the alphabet, so 1, 14 and 26 are A, N and Z: the two ends
  // and one between.
  row(L, QStringLiteral("Label1"), QStringLiteral("Plugboard letter A"));
  row(L, QStringLiteral("Label14"), QStringLiteral("Plugboard letter N"));
  row(L, QStringLiteral("Label26"), QStringLiteral("Plugboard letter Z"));
  row(L, QStringLiteral("alphabet_edit"), QStringLiteral("Scrambled alphabet"));
  row(L, QStringLiteral("Confirm"), QStringLiteral("Confirm"));
  row(L, QStringLiteral("PasteButton"), QStringLiteral("Paste from clipboard"));
  row(L, QStringLiteral("CopyButton"), QStringLiteral("Copy to clipboard"));
  row(L, QStringLiteral("Reset"), QStringLiteral("Reset"));
  row(Window::About, QStringLiteral("Label1"), QStringLiteral("Autore:"));
  row(Window::About, QStringLiteral("Label5"), QStringLiteral("9.III.2000"));
  row(Window::LetterPath, QStringLiteral("LetterPath"), QStringLiteral("Letter path"));
  const Window F = Window::Find;
  // A window can be looked up in its own tree, since Walk lists the node it starts from.
  row(F, QStringLiteral("FindSettings"), QStringLiteral("Find settings"));
  row(F, QStringLiteral("FindCipher"), QStringLiteral("Cipher text to search"));
  row(F, QStringLiteral("FindCrib"), QStringLiteral("Crib"));
  row(F, QStringLiteral("FindAt"), QStringLiteral("Crib place"));
  row(F, QStringLiteral("FindStart"), QStringLiteral("Start or stop the search"));
  row(F, QStringLiteral("FindProgress"), QStringLiteral("Search progress"));
  row(F, QStringLiteral("FindResult"), QStringLiteral("Search result"));
  row(F, QStringLiteral("FindChoice"), QStringLiteral("Settings to apply"));
  row(F, QStringLiteral("FindApply"), QStringLiteral("Apply settings"));
  row(F, QStringLiteral("FindClose"), QStringLiteral("Close"));
  row(M, QStringLiteral("Tools1"), QStringLiteral("Tools"));
  row(M, QStringLiteral("FindSettings1"), QStringLiteral("Find settings..."));
}

// Each control is found in the tree (not only among the widgets) under its name.
void AccessibilityTest::names() {
  // This local hides the member function of the same name, hence this->window(window) below.
  QFETCH(Window, window);
  QFETCH(QString, object);
  QFETCH(QString, name);
  QStringList found;
  for (const Node& node : [&] {
         QList<Node> nodes;
         Walk(QAccessible::queryAccessibleInterface(this->window(window)), nodes);
         return nodes;
       }()) {
    if (node.object == object) found << node.name;
  }
  // Comparing whole lists also fails when the object is not in the tree (an empty list) or is
  // reached twice (two entries), not just when its name is wrong.
  QCOMPARE(found, QStringList{name});
}

void AccessibilityTest::everyControlIsNamed_data() {
  QTest::addColumn<Window>("window");
  QTest::newRow("main") << Window::Main;
  QTest::newRow("letters") << Window::Letters;
  QTest::newRow("about") << Window::About;
  QTest::newRow("letter path") << Window::LetterPath;
  QTest::newRow("find") << Window::Find;
}

// Every node a reader can reach has a name, and a name a person would say:
// not an identifier such as "kr1", "CphAll" or "LScramble". Buttons and
// boxes can be told apart by their names alone. Every visible control of
// the window is reached.
void AccessibilityTest::everyControlIsNamed() {
  QFETCH(Window, window);
  QWidget* top = this->window(window);
  QList<Node> nodes;
  Walk(QAccessible::queryAccessibleInterface(top), nodes);

  // Three shapes are refused: letters, digits, then optional letters ("kr1up"); a word with a
  // second capital inside ("CphAll" as C, ph, A, ll); and an underscore anywhere. The first two
  // must match the whole name, so a space or a full stop clears it: "Letter scramble" passes. One
  // word in capitals, such as "OK", would be refused.
  static const QRegularExpression identifier(
      QStringLiteral("^[A-Za-z_]+[0-9]+[A-Za-z]*$|^[A-Z]+[a-z]*[A-Z][A-Za-z]*$|_"));
  QMap<QString, QString> interactive;  // name -> object, for buttons and boxes
  QSet<QString> reached;
  for (const Node& node : nodes) {
    // Skipped before being noted as reached. The widget loop at the end leaves out the same
    // prefix, so these parts are not missed there.
    if (QtPart(node)) continue;
    reached << node.object;
    QVERIFY2(!node.name.trimmed().isEmpty(),
             qPrintable(node.object + QLatin1String(" has no name")));
    QVERIFY2(!identifier.match(node.name).hasMatch(),
             qPrintable(node.object + QLatin1String(" is called by an identifier: ") + node.name));
    // A description must not send the user away from a control that works.
    if (node.description.contains(QLatin1String("not available"), Qt::CaseInsensitive)) {
      // The lookup goes by object name among the window's descendants. A node known only by its
      // class name would normally find no widget, and so fails here too.
      const auto* widget = top->findChild<QWidget*>(node.object);
      QVERIFY2(widget && !widget->isEnabled(),
               qPrintable(node.object + QLatin1String(" works but is described as ") +
                          node.description));
    }
    // Only these two roles must differ in name; a node of another role may share its name with one
    // of them.
    if (node.role == QAccessible::Button || node.role == QAccessible::EditableText) {
      QVERIFY2(!interactive.contains(node.name),
               qPrintable(QStringLiteral("%1 and %2 are both called %3")
                              .arg(interactive.value(node.name), node.object, node.name)));
      interactive.insert(node.name, node.object);
    }
  }
  for (QWidget* widget : top->findChildren<QWidget*>()) {
    // isVisibleTo(top) asks whether the widget would show if the window did, so a window not yet
    // opened is checked as well. Widgets without an object name are left out because the tree
    // lists them by class name.
    if (widget->isWindow() || !widget->isVisibleTo(top) || widget->objectName().isEmpty() ||
        widget->objectName().startsWith(QLatin1String("qt_")))
      continue;
    QVERIFY2(reached.contains(widget->objectName()),
             qPrintable(widget->objectName() + QLatin1String(" is not in the accessibility tree")));
  }
}

// A reader hears the position and rotor boxes as spin boxes with a value it
// can step, and the rotor check as a status; none of them as text to edit.
void AccessibilityTest::selectorsAreSpinBoxesAndTheCheckAStatus() {
  TZerbin& main = program_->main();
  // Asks for the interface by widget name at each use. Qt owns the interfaces, so nothing here
  // deletes them.
  const auto node = [&](const char* name) {
    return QAccessible::queryAccessibleInterface(main.findChild<QWidget*>(QLatin1String(name)));
  };
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr1up")), Qt::LeftButton);
  QTest::mouseClick(main.findChild<QAbstractButton*>(QStringLiteral("kr3dn")), Qt::LeftButton);
  // Values are indexes from 0: positions run from 0 (A) to 25 (Z), rotors from 0 (I) to 4 (V).
  const struct {
    const char* box;
    int value;
    const char* text;
    int maximum;
  } boxes[] = {{"letter1", 0, "A", 25}, {"letter2", 0, "A", 25}, {"letter3", 0, "A", 25},
               {"kr1", 1, "II", 4},     {"kr2", 0, "I", 4},      {"kr3", 4, "V", 4}};
  for (const auto& b : boxes) {
    QAccessibleInterface* box = node(b.box);
    QVERIFY2(box && box->role() == QAccessible::SpinBox, b.box);
    QVERIFY2(!box->editableTextInterface(), b.box);
    QAccessibleValueInterface* value = box->valueInterface();
    QVERIFY2(value, b.box);
    QCOMPARE(value->currentValue().toInt(), b.value);
    QCOMPARE(value->minimumValue().toInt(), 0);
    QCOMPARE(value->maximumValue().toInt(), b.maximum);
    QCOMPARE(box->text(QAccessible::Value), QLatin1String(b.text));
  }

  // Setting a value steps the arrows, as the mouse would.
  node("letter2")->valueInterface()->setCurrentValue(7);
  // Index 1 is the middle rotor, and 7 counted from A = 0 is H. Reading the machine shows that the
  // value went further than the box's text.
  QCOMPARE(program_->machine().state().position[1], 7);
  QCOMPARE(node("letter2")->text(QAccessible::Value), QStringLiteral("H"));
  node("kr2")->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
  QCOMPARE(program_->machine().state().rotorType[1], 1);
  QCOMPARE(node("krstatus")->text(QAccessible::Value), QStringLiteral("ROT. INVALID CONF."));

  QAccessibleInterface* status = node("krstatus");
  QCOMPARE(status->role(), QAccessible::StatusBar);
  // Readers may go by the interface or by the state flag, so both must say that the text can't be
  // edited.
  QVERIFY(!status->editableTextInterface());
  QVERIFY(!status->state().editable);
  QCOMPARE(status->text(QAccessible::Name), QStringLiteral("Rotor check"));
}

// Supplies main() and runs the private slots. The .moc file has to be included below it because
// the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
