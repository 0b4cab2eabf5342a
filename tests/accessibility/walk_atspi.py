"""A window program's accessible tree over AT-SPI.
    walk_atspi.py velmora
        every control that shows or does something has its role and name, the links and
        buttons a press action; pressing "Obtener Datos" and the About button through
        their actions works, and the About window is a modal dialog that its "Cerrar"
        closes.
    walk_atspi.py velmora-windows11 velmora-report
        the verdict and each requirement are one object each, named "label: text" as
        velmora-report --requisitos says them on this machine; the buttons are named and
        pressable; "Cerrar" ends the program."""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM = sys.argv[1]
NAME = os.path.basename(PROGRAM)
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what)
    if not condition:
        failures.append(what)


def wait_for(find, seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    return None


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == NAME:
            return app
    return None


def window(app, role, name=None):
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if (child is not None and child.getRole() == role and
                (name is None or child.name == name) and
                child.getState().contains(pyatspi.STATE_SHOWING)):
            return child
    return None


def descendants(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role, name):
    for node in descendants(root):
        if node.getRole() == role and node.name == name:
            return node
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    return False


def has_press(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return False
    return any(action.getName(i) == "Press" for i in range(action.nActions))


def expect(root, role, name, pressable):
    node = find(root, role, name)
    label = f"{role} \"{name}\""
    check(node is not None, f"{label} is in the tree")
    if node is not None and pressable:
        check(has_press(node), f"{label} has a press action")
    return node


def memo_text(memo):
    text = memo.queryText()
    return text.getText(0, text.characterCount)


def check_every_showing_object(root, unnamed_containers):
    """Every object that shows has a role a screen reader knows, and a name, except the
    containers listed as (parent's role name, role name): the panel and the memo's
    viewport, which a screen reader passes through. A helper widget that shows up in the
    tree without a name fails here."""
    unknown, unnamed = [], []
    def walk(node):
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is None or not child.getState().contains(pyatspi.STATE_SHOWING):
                continue
            if child.getRole() in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
                unknown.append(child.name)
            if not child.name:
                unnamed.append((node.getRoleName(), child.getRoleName()))
            walk(child)
    walk(root)
    check(not unknown, f"every showing object in \"{root.name}\" has a role ({unknown})")
    check(sorted(unnamed) == sorted(unnamed_containers),
          f"every showing object in \"{root.name}\" but its containers has a name ({unnamed})")


def windows11_section(report):
    """The Windows 11 section of velmora-report --requisitos as (label, text) pairs, a
    text's continuation lines joined to it; the lines without a label are left out."""
    lines = report.split("\n")
    start = lines.index("  Windows 11") + 2
    pairs = []
    for line in lines[start:]:
        if line.startswith("-----"):
            break
        if " :  " in line[:27] and not line.startswith(" " * 27):
            label, text = line[:27].rsplit(":", 1)[0].strip(), line[27:]
            pairs.append([label, text])
        elif line.startswith(" " * 27) and pairs:
            pairs[-1][1] += " " + line.strip()
    return pairs


def check_windows11(app):
    frame = wait_for(lambda: window(app, pyatspi.ROLE_FRAME, "Velmora: \u00bfWindows 11?"))
    check(frame is not None, "the window is a frame named \"Velmora: \u00bfWindows 11?\"")
    if frame is None:
        return
    report = subprocess.run([sys.argv[2], "--requisitos"], capture_output=True, text=True).stdout
    for label, text in windows11_section(report):
        expect(frame, pyatspi.ROLE_LABEL, f"{label}: {text}", False)
        alone = find(frame, pyatspi.ROLE_LABEL, label)
        check(alone is None or not alone.getState().contains(pyatspi.STATE_SHOWING),
              f"\"{label}\" is read once, in its row's name")
    for name in ("Guardar informe\u2026", "Copiar", "Cerrar"):
        expect(frame, pyatspi.ROLE_PUSH_BUTTON, name, True)
    expect(frame, pyatspi.ROLE_LABEL, "Qu\u00e9 hacer", False)
    # The pictures and the rows' labels only show what the named objects say.
    check(not any(n.getRole() == pyatspi.ROLE_IMAGE and
                  n.getState().contains(pyatspi.STATE_SHOWING) for n in descendants(frame)),
          "no state picture is an object of its own")
    # The empty status line; the scroll box's viewport and the content inside it.
    check_every_showing_object(frame, [("frame", "label"), ("filler", "filler"), ("filler", "filler")])
    close = find(frame, pyatspi.ROLE_PUSH_BUTTON, "Cerrar")
    check(close is not None and press(close), "\"Cerrar\" is pressed through its action")
    check(wait_for(lambda: program.poll() is not None, 15) is True, "\"Cerrar\" ends the program")


env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
           QT_ACCESSIBILITY="1")
program = subprocess.Popen([PROGRAM], env=env)
try:
    app = wait_for(application)
    check(app is not None, "the program is on the accessibility bus")
    if app is None:
        sys.exit(1)
    if NAME == "velmora-windows11":
        check_windows11(app)
        sys.exit(1 if failures else 0)
    main = wait_for(lambda: window(app, pyatspi.ROLE_FRAME, "Velmora 1.0"))
    check(main is not None, "the main window is a frame named \"Velmora 1.0\"")
    if main is None:
        sys.exit(1)
    for name in ("Acerca de", "Envianos tus comentarios", "Crear Reportes", "Obtener Datos"):
        expect(main, pyatspi.ROLE_PUSH_BUTTON, name, True)
    for name in ("Me gusta en Facebook", "Sitio web tarnwick.example"):
        expect(main, pyatspi.ROLE_LINK, name, True)
    expect(main, pyatspi.ROLE_IMAGE, "Logotipo de Velmora", False)
    memo = expect(main, pyatspi.ROLE_TEXT, "Informe", False)
    if memo is not None:
        check(not memo.getState().contains(pyatspi.STATE_EDITABLE), "the report is read-only")
        text = memo.queryText()
        check("Resultados" in text.getText(0, text.characterCount), "the report can be read")
    unnamed = [n.getRoleName() for n in descendants(main)
               if n.getRole() in (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_IMAGE,
                                  pyatspi.ROLE_TEXT) and not n.name]
    check(not unnamed, f"no control without a name ({unnamed})")

    check_every_showing_object(main, [("frame", "filler"), ("text", "filler")])

    button = find(main, pyatspi.ROLE_PUSH_BUTTON, "Obtener Datos")
    check(button is not None and press(button), "\"Obtener Datos\" is pressed through its action")
    if memo is not None:
        check(wait_for(lambda: "Tu Procesador Soporta" in memo_text(memo), 15) is True,
              "the report is there after the press")

    about_button = find(main, pyatspi.ROLE_PUSH_BUTTON, "Acerca de")
    check(about_button is not None and press(about_button),
          "the About button is pressed through its action")
    about = wait_for(lambda: window(app, pyatspi.ROLE_DIALOG), 15)
    check(about is not None, "the About window is a dialog")
    if about is not None:
        check(about.getState().contains(pyatspi.STATE_MODAL), "the About window is modal")
        for name in ("Facebook de Tarnwick", "Twitter de Tarnwick", "Donar",
                     "https://tarnwick.example/"):
            expect(about, pyatspi.ROLE_LINK, name, True)
        expect(about, pyatspi.ROLE_PUSH_BUTTON, "Cerrar", True)
        expect(about, pyatspi.ROLE_IMAGE, "Logotipo de Tarnwick", False)
        check_every_showing_object(about, [])
        for name in ("Correo de contacto", "Correo de soporte"):
            expect(about, pyatspi.ROLE_TEXT, name, False)
        close = find(about, pyatspi.ROLE_PUSH_BUTTON, "Cerrar")
        check(close is not None and press(close), "\"Cerrar\" is pressed through its action")
        check(wait_for(lambda: window(app, pyatspi.ROLE_DIALOG) is None, 10) is True,
              "\"Cerrar\" closes the About window")
finally:
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()

print(f"{len(failures)} failures" if failures else "every control as a screen reader needs it")
sys.exit(1 if failures else 0)
