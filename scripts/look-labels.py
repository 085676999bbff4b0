#!/usr/bin/python3
# A user's walk through the labels on a virtual screen, driven through the accessibility
# bridge: logs in, sets the working date, makes a label style with a text style of its own,
# fills the print list from the day's receipts, previews the labels and saves them as PDF,
# taking screenshots on the way. Needs `scripts/setup.sh --look`, a running X server with a
# window manager, the program started with QT_ACCESSIBILITY=1 and
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 on the same session bus (see docs/screenshots/README.md).
#
#   look-labels.py PASSWORD DATE OUTPUT_DIR      (DATE as dd.mm.yyyy)
#
# Then every label of the saved PDF is cut out of its sheet rendered at 300 dpi and read
# back with zbarimg; the script fails unless each one gives exactly one code.
import glob
import os
import subprocess
import sys
import threading
import time

import pyatspi


def walk(node, depth=0):
    yield node
    if depth > 40:
        return
    try:
        n = node.childCount
    except Exception:
        return
    for i in range(n):
        try:
            c = node.getChildAtIndex(i)
        except Exception:
            continue
        if c is not None:
            yield from walk(c, depth + 1)


def showing(n):
    try:
        return pyatspi.STATE_SHOWING in n.getState().getStates()
    except Exception:
        return False


def find(root, role=None, name=None, contains=None, description=None, visible=True, timeout=15):
    end = time.time() + timeout
    while True:
        for n in walk(root):
            try:
                if role and n.getRoleName() != role:
                    continue
                if name is not None and n.name != name:
                    continue
                if contains is not None and contains not in (n.name or ''):
                    continue
                if description is not None and n.description != description:
                    continue
                if visible and not showing(n):
                    continue
                return n
            except Exception:
                continue
        if time.time() > end:
            raise RuntimeError(f'not found: {role} {name or contains or description}')
        time.sleep(0.3)


def application(timeout=60):
    end = time.time() + timeout
    while time.time() < end:
        desk = pyatspi.Registry.getDesktop(0)
        for i in range(desk.childCount):
            a = desk.getChildAtIndex(i)
            if a is not None and a.name == 'Mercat':
                return a
        time.sleep(0.5)
    raise RuntimeError('the program is not on the accessibility bus')


def _press(node):
    try:
        act = node.queryAction()
        for i in range(act.nActions):
            if act.getName(i).lower() in ('press', 'click', 'toggle'):
                act.doAction(i)
                return
        act.doAction(0)
    except Exception as e:
        # A command that opens a modal window answers when the window closes, or its window
        # is gone before the answer.
        if 'No such object' not in str(e) and 'Did not receive a reply' not in str(e):
            raise


def press(node, wait=1.5):
    threading.Thread(target=_press, args=(node,), daemon=True).start()
    time.sleep(wait)


def click(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(['xdotool', 'mousemove', str(e.x + e.width // 2), str(e.y + e.height // 2),
                    'click', '1'], check=True)
    time.sleep(0.5)


def key(*keys):
    subprocess.run(['xdotool', 'key'] + list(keys), check=True)
    time.sleep(0.3)


def type_into(node, text):
    # Typed; but xdotool loses Cyrillic characters now and then on a busy machine, so such a
    # text is put in through the bridge, and a typed space and its deletion make the control
    # take it as the user's.
    for _ in range(5):
        click(node)
        if node.getRoleName() == 'password text' or text.isascii():
            key('ctrl+a')
            subprocess.run(['xdotool', 'type', '--delay', '60', text], check=True)
            time.sleep(0.4)
            if node.getRoleName() == 'password text' or node.queryText().getText(0, -1) == text:
                return
            continue
        node.queryEditableText().setTextContents(text)
        key('End')
        key('space')
        key('BackSpace')
        time.sleep(0.3)
        if node.queryText().getText(0, -1) == text:
            return
    raise RuntimeError('could not type ' + text)


def choose(combo, item):
    # The entry clicked in the drop-down list, or else walked to with the arrow keys.
    click(combo)
    time.sleep(0.5)
    lst = find(combo, role='list', visible=False)
    names = [lst.getChildAtIndex(i).name for i in range(lst.childCount)]
    if item not in names:
        raise RuntimeError('no entry ' + item)
    click(lst.getChildAtIndex(names.index(item)))
    if combo.name == item:
        return
    key('Escape')
    click(combo)
    key('Escape')
    for _ in range(len(names)):
        key('Up')
    for _ in range(len(names)):
        if combo.name == item:
            return
        key('Down')
    raise RuntimeError('could not choose ' + item)


def menu(app, *path):
    node = find(find(app, role='frame'), role='menu bar')
    for name in path:
        node = find(node, role='menu item', name=name, visible=False)
    return node


def screenshot(path, window=None):
    target = 'root'
    if window:
        ids = subprocess.run(['xdotool', 'search', '--name', '^' + window + '$'],
                             capture_output=True, text=True).stdout.split()
        if ids:
            target = ids[-1]
    subprocess.run(['import', '-window', target, path], check=True)


def main():
    password, day, out = sys.argv[1], sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    app = application()

    login = find(app, role='dialog', name='Подключение')
    # The first alias, as nobody has logged in on this screen before.
    find(login, role='combo box').queryComponent().grabFocus()
    time.sleep(0.3)
    key('Down')
    type_into(find(login, role='text', name='Имя:'), 'SYSDBA')
    type_into(find(login, role='password text'), password)
    press(find(login, role='push button', name='OK'), wait=6)

    press(menu(app, 'Настройка', 'Текущая дата...'))
    dlg = find(app, role='dialog', name='Текущая дата')
    type_into(find(dlg, role='text'), day)
    press(find(dlg, role='push button', name='OK'))

    press(menu(app, 'Отчеты', 'Ярлыки на товары...'), wait=2)
    labels = find(app, role='dialog', name='Печать ярлыков')

    # A label style of its own, its header in a text style of its own.
    press(find(labels, role='push button', name='Новый стиль'), wait=2)
    style = find(app, role='dialog', contains='Стиль печати ярлыков')
    type_into(find(style, role='text', name='Название:'), 'Витрина: жирный заголовок')
    press(find(style, role='push button', name='Новый стиль текста'), wait=2)
    text = find(app, role='dialog', contains='Стиль текста')
    type_into(find(text, role='text', name='Название:'), 'Заголовок жирный')
    choose(find(text, role='combo box'), 'По левому краю')
    press(find(text, role='push button', name='Шрифт...'), wait=2)
    font = find(app, role='dialog', name='Выбор шрифта')
    edits = [n for n in walk(font) if n.getRoleName() == 'text']
    type_into(edits[0], 'Liberation Sans')
    type_into(edits[1], 'Bold')
    type_into(edits[2], '10')
    press(find(font, role='push button', name='OK'))
    screenshot(f'{out}/text-style.png', 'Стиль текста - Новый')
    press(find(text, role='push button', name='Сохранить'))
    combos = [n for n in walk(style) if n.getRoleName() == 'combo box']
    choose(combos[1], 'Заголовок жирный')
    screenshot(f'{out}/label-style.png', 'Стиль печати ярлыков - Новый')
    press(find(style, role='push button', name='Сохранить'))

    # The day's receipts, the labels in the preview, saved as PDF.
    press(find(labels, role='push button', name='Поступление за'), wait=3)
    screenshot(f'{out}/labels-dialog.png', 'Печать ярлыков')
    count = [n.name for n in walk(labels) if n.getRoleName() == 'label'][0]
    print('labels in the list:', count)
    press(find(labels, role='push button', name='Печать...'), wait=4)
    preview = find(app, role='frame', name='Просмотр отчета')
    screenshot(f'{out}/labels-preview.png', 'Просмотр отчета')
    press(find(preview, role='push button', name='Сохранить', visible=False), wait=2)
    save = find(app, role='dialog', name='Сохранить отчет')
    type_into(find(save, role='text', name='Имя файла:'), f'{out}/labels.pdf')
    key('Return')
    time.sleep(3)
    press(find(preview, role='push button', name='Закрыть'))
    print('saved', f'{out}/labels.pdf', os.path.getsize(f'{out}/labels.pdf'), 'bytes')
    codes = decode_labels(f'{out}/labels.pdf', columns=3, height=30, margin=10)
    print(len(codes), 'labels decoded:', ' '.join(codes))
    if int(count) != len(codes):
        raise SystemExit(f'{count} labels listed, {len(codes)} decoded')


def decode_labels(pdf, columns, height, margin):
    # The style made above: A4 portrait, no gaps, labels filled column by column.
    pages = pdf + '.pages'
    subprocess.run(['rm', '-rf', pages], check=True)
    os.makedirs(pages)
    subprocess.run(['pdftoppm', '-r', '300', '-png', pdf, pages + '/p'], check=True)
    dots = 300 / 25.4
    width = (210 - 2 * margin) / columns
    per_column = int((297 - 2 * margin) // height)
    codes = []
    for page in sorted(glob.glob(pages + '/p-*.png')):
        for c in range(columns):
            for r in range(per_column):
                cell = f'{pages}/cell.png'
                x, y = (margin + c * width) * dots, (margin + r * height) * dots
                subprocess.run(['convert', page, '-crop',
                                f'{int(width * dots)}x{int(height * dots)}+{int(x)}+{int(y)}',
                                '+repage', cell], check=True)
                mean = subprocess.run(['convert', cell, '-format', '%[fx:mean]', 'info:'],
                                      capture_output=True, text=True, check=True).stdout
                if float(mean) > 0.999:
                    continue  # no label here
                read = subprocess.run(['zbarimg', '-q', '--raw', cell], capture_output=True,
                                      text=True).stdout.split()
                if len(read) != 1:
                    raise SystemExit(f'{page} column {c + 1} row {r + 1}: read {read}')
                codes.append(read[0])
    return codes


if __name__ == '__main__':
    main()
