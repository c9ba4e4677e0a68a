#!/usr/bin/env python3
"""random-pages.py SEED COUNT OUTDIR: writes COUNT pages the way people wrote
them by hand or with the editors of 1996 to 2005 (FONT soup, CENTER, tables
of FONT and B, lists, open paragraphs and headings, end tags that match
nothing) to OUTDIR/SEED-NNNN.htm, with the paper.gif some
of them name. The same seed always gives the same pages.
"""
import os
import random
import shutil
import sys

WORDS = (
    "home page welcome family photos garden links news about me our trip "
    "summer winter club meeting friday recipes guest book under construction "
    "click here email best viewed with netscape last updated hobbies cats "
    "dogs music school church team scores schedule members contact"
).split()
LATIN1 = ["caf\xe9", "na\xefve", "se\xf1or", "M\xfcller", "gar\xe7on", "\xa9 1998", "\xbd price"]
UTF8 = ["caf\u00e9", "\u00fcber", "\u201cquoted\u201d", "\u20ac 5", "na\u00efve", "\u00a9 2003"]
REFS = ["&amp;", "&lt;", "&gt;", "&nbsp;", "&copy;", "&eacute;", "&#169;", "&#233;", "&quot;",
        "&nbsp;&nbsp;", "&reg;", "&#x263A;", "&middot;", "&auml;"]
FACES = ["Arial", "Verdana", "Times New Roman", "Comic Sans MS", "Arial, Helvetica", "Courier New",
         "Georgia"]
COLORS = ["red", "blue", "#000080", "#FF0000", "navy", "green", "#336699", "white", "maroon",
          "#ffcc00", "purple"]
SIZES = ["1", "2", "3", "4", "5", "6", "7", "+1", "+2", "-1", "-2"]
DOCTYPES = [
    "",
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">\n',
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">\n',
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01 Transitional//EN">\n',
    '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN" "http://www.w3.org/TR/html4/strict.dtd">\n',
    '<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" '
    '"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">\n',
    "<!DOCTYPE html>\n",
]


class Page:
    def __init__(self, rng):
        self.r = rng
        self.out = []
        self.utf8 = rng.random() < 0.5
        self.upper = rng.random() < 0.6
        self.depth = 0

    def t(self, name):
        return name.upper() if self.upper else name.lower()

    def w(self, s):
        self.out.append(s)

    def nl(self):
        self.w(self.r.choice(["\n", "\n", "", " ", "\n\n", "\r\n"]) if self.r.random() < 0.9 else "\n")

    def words(self, lo=1, hi=8):
        r = self.r
        parts = []
        for _ in range(r.randint(lo, hi)):
            x = r.random()
            if x < 0.06:
                parts.append(r.choice(REFS))
            elif x < 0.11:
                parts.append(r.choice(UTF8 if self.utf8 else LATIN1))
            else:
                parts.append(r.choice(WORDS))
        s = " ".join(parts)
        if r.random() < 0.3:
            s = s.capitalize() + r.choice([".", "!", ":", "", "..."])
        return s

    def fontattrs(self):
        r = self.r
        attrs = []
        for name, values in (("FACE", FACES), ("COLOR", COLORS), ("SIZE", SIZES)):
            if r.random() < 0.5:
                v = r.choice(values)
                q = '"' if (" " in v or "," in v or r.random() < 0.6) else ""
                attrs.append(" %s=%s%s%s" % (self.t(name), q, v, q))
        if not attrs:
            attrs.append(' %s="%s"' % (self.t("SIZE"), r.choice(SIZES)))
        return "".join(attrs)

    def inline(self, budget=3):
        """Text with inline tags, some left open (returned so a caller may close them)."""
        r = self.r
        left_open = []
        for _ in range(r.randint(1, budget)):
            x = r.random()
            if x < 0.35:
                self.w(self.words())
            elif x < 0.55:
                tag = self.t("FONT")
                self.w("<%s%s>" % (tag, self.fontattrs()))
                self.w(self.words())
                y = r.random()
                if y < 0.55:
                    self.w("</%s>" % tag)
                elif y < 0.8:
                    left_open.append(tag)
                else:
                    self.inline(2)
                    self.w("</%s>" % tag)
            elif x < 0.7:
                tag = self.t(r.choice(["B", "I", "U", "STRONG", "EM", "TT", "BIG", "SMALL"]))
                self.w("<%s>%s" % (tag, self.words()))
                if r.random() < 0.85:
                    self.w("</%s>" % tag)
                else:
                    left_open.append(tag)
            elif x < 0.78:
                href = r.choice(["index.html", "#top", "#s%d" % r.randint(1, 5), "mailto:me@aol.com",
                                 "http://www.geocities.com/~me/", "pics/big.jpg", "../links.htm"])
                extra = ' %s="_blank"' % self.t("TARGET") if r.random() < 0.2 else ""
                self.w('<%s %s="%s"%s>%s</%s>' % (self.t("A"), self.t("HREF"), href, extra, self.words(1, 3),
                                                  self.t("A")))
            elif x < 0.82:
                self.w('<%s %s="s%d"></%s>' % (self.t("A"), self.t("NAME"), r.randint(1, 5), self.t("A")))
            elif x < 0.88:
                self.w(self.img())
            elif x < 0.94:
                self.w(("<%s>" % self.t("BR")) * r.choice([1, 1, 2, 3]))
                self.nl()
            elif x < 0.97:
                self.w("<!-- %s -->" % self.words(1, 4))
            else:
                # An end tag that matches nothing open.
                self.w("</%s>" % self.t(r.choice(["FONT", "B", "I", "CENTER", "P", "SPAN"])))
            if r.random() < 0.5:
                self.w(" ")
            if r.random() < 0.2:
                self.nl()
        return left_open

    def img(self):
        r = self.r
        attrs = ' %s="%s"' % (self.t("SRC"), r.choice(["paper.gif", "pics/me.jpg", "new.gif", "line.gif"]))
        if r.random() < 0.5:
            attrs += ' %s=%d %s=%d' % (self.t("WIDTH"), r.randint(10, 200), self.t("HEIGHT"), r.randint(10, 100))
        if r.random() < 0.4:
            attrs += ' %s="%s"' % (self.t("ALT"), self.words(1, 2))
        if r.random() < 0.3:
            attrs += ' %s=%s' % (self.t("ALIGN"), r.choice(["left", "right", "middle", "center"]))
        if r.random() < 0.3:
            attrs += ' %s=0' % self.t("BORDER")
        return "<%s%s>" % (self.t("IMG"), attrs)

    def close_some(self, tags):
        r = self.r
        for tag in reversed(tags):
            if r.random() < 0.5:
                self.w("</%s>" % tag)

    def block(self):
        r = self.r
        self.depth += 1
        x = r.random() if self.depth < 4 else r.random() * 0.45
        if x < 0.18:
            self.para()
        elif x < 0.28:
            self.heading()
        elif x < 0.36:
            self.close_some(self.inline(4))
            self.nl()
        elif x < 0.45:
            self.font_around_blocks()
        elif x < 0.55:
            self.center()
        elif x < 0.65:
            self.table()
        elif x < 0.74:
            self.list_()
        elif x < 0.78:
            self.dlist()
        elif x < 0.83:
            self.quote()
        elif x < 0.86:
            self.pre()
        elif x < 0.9:
            self.form()
        elif x < 0.93:
            self.w("<%s%s>" % (self.t("HR"), r.choice(["", " " + self.t("NOSHADE"), ' %s="80%%"' % self.t("WIDTH"),
                                                       ' %s=3' % self.t("SIZE")])))
            self.nl()
        elif x < 0.96:
            tag = self.t("DIV")
            self.w('<%s %s="%s">' % (tag, self.t("ALIGN"), r.choice(["center", "right", "left"])))
            self.block()
            if r.random() < 0.8:
                self.w("</%s>" % tag)
            self.nl()
        else:
            self.w("<!-- %s <b>old</b> -->" % self.words(1, 3))
            self.nl()
        self.depth -= 1

    def para(self):
        r = self.r
        align = ' %s=%s' % (self.t("ALIGN"), r.choice(["center", "right", "left"])) if r.random() < 0.2 else ""
        self.w("<%s%s>" % (self.t("P"), align))
        opened = self.inline(4)
        self.close_some(opened)
        if r.random() < 0.4:
            self.w("</%s>" % self.t("P"))
        self.nl()

    def heading(self):
        r = self.r
        tag = self.t("H%d" % r.randint(1, 6))
        align = ' %s="center"' % self.t("ALIGN") if r.random() < 0.2 else ""
        self.w("<%s%s>" % (tag, align))
        self.close_some(self.inline(2))
        if r.random() < 0.8:
            self.w("</%s>" % tag)
        self.nl()

    def font_around_blocks(self):
        r = self.r
        tags = []
        for _ in range(r.choice([1, 1, 2, 3])):
            tag = self.t(r.choice(["FONT", "FONT", "FONT", "B", "I"]))
            self.w("<%s%s>" % (tag, self.fontattrs() if tag.upper() == "FONT" else ""))
            tags.append(tag)
            if r.random() < 0.3:
                self.nl()
        for _ in range(r.randint(1, 3)):
            self.block()
        if r.random() < 0.6:
            self.close_some(tags)
        self.nl()

    def center(self):
        r = self.r
        self.w("<%s>" % self.t("CENTER"))
        self.nl()
        opened = []
        if r.random() < 0.4:
            tag = self.t("FONT")
            self.w("<%s%s>" % (tag, self.fontattrs()))
            opened.append(tag)
        for _ in range(r.randint(1, 3)):
            if r.random() < 0.5:
                opened += self.inline(3)
            else:
                self.block()
        self.close_some(opened)
        if r.random() < 0.85:
            self.w("</%s>" % self.t("CENTER"))
        self.nl()
        if opened and r.random() < 0.5:
            # Reopened after the CENTER, as editors of the time did.
            self.w("<%s%s>" % (self.t("FONT"), self.fontattrs()))
            self.nl()

    def table(self):
        r = self.r
        attrs = ""
        for name, values in (("BORDER", ["0", "1", "2"]), ("WIDTH", ["100%", "80%", "600"]),
                             ("CELLPADDING", ["0", "2", "5"]), ("BGCOLOR", COLORS), ("ALIGN", ["center"])):
            if r.random() < 0.35:
                attrs += " %s=%s" % (self.t(name), values[r.randrange(len(values))])
        self.w("<%s%s>" % (self.t("TABLE"), attrs))
        self.nl()
        for _ in range(r.randint(1, 3)):
            self.w("<%s>" % self.t("TR"))
            self.nl()
            for _ in range(r.randint(1, 3)):
                cell = self.t("TH" if r.random() < 0.1 else "TD")
                cattrs = ""
                if r.random() < 0.3:
                    cattrs += ' %s="%s"' % (self.t("VALIGN"), r.choice(["top", "middle"]))
                if r.random() < 0.2:
                    cattrs += ' %s="%s"' % (self.t("BGCOLOR"), r.choice(COLORS))
                self.w("<%s%s>" % (cell, cattrs))
                if r.random() < 0.6:
                    self.close_some(self.inline(3))
                else:
                    self.block()
                if r.random() < 0.7:
                    self.w("</%s>" % cell)
                self.nl()
            if r.random() < 0.7:
                self.w("</%s>" % self.t("TR"))
            self.nl()
        if r.random() < 0.95:
            self.w("</%s>" % self.t("TABLE"))
        self.nl()

    def list_(self, level=0):
        r = self.r
        tag = self.t(r.choice(["UL", "OL", "UL", "MENU", "DIR"] if r.random() < 0.2 else ["UL", "OL"]))
        attrs = ""
        if r.random() < 0.2:
            attrs = ' %s="%s"' % (self.t("TYPE"), r.choice(["disc", "square", "circle", "1", "a", "I"]))
        self.w("<%s%s>" % (tag, attrs))
        self.nl()
        for _ in range(r.randint(1, 4)):
            self.w("<%s>" % self.t("LI"))
            opened = self.inline(2)
            if level < 2 and r.random() < 0.25:
                self.nl()
                self.list_(level + 1)
            elif r.random() < 0.15:
                self.block()
            self.close_some(opened)
            if r.random() < 0.3:
                self.w("</%s>" % self.t("LI"))
            self.nl()
        if r.random() < 0.9:
            self.w("</%s>" % tag)
        self.nl()

    def dlist(self):
        r = self.r
        self.w("<%s>" % self.t("DL"))
        self.nl()
        for _ in range(r.randint(1, 3)):
            self.w("<%s>" % self.t("DT"))
            self.close_some(self.inline(1))
            self.nl()
            self.w("<%s>" % self.t("DD"))
            self.close_some(self.inline(2))
            self.nl()
        if r.random() < 0.9:
            self.w("</%s>" % self.t("DL"))
        self.nl()

    def quote(self):
        r = self.r
        self.w("<%s>" % self.t("BLOCKQUOTE"))
        self.nl()
        for _ in range(r.randint(1, 2)):
            self.block()
        if r.random() < 0.85:
            self.w("</%s>" % self.t("BLOCKQUOTE"))
        self.nl()

    def pre(self):
        r = self.r
        self.w("<%s>" % self.t("PRE"))
        for _ in range(r.randint(1, 4)):
            self.w("  " * r.randint(0, 3) + self.words(1, 5) + "\n")
            if r.random() < 0.2:
                self.w("<%s>%s</%s>\n" % (self.t("B"), self.words(1, 2), self.t("B")))
        self.w("</%s>" % self.t("PRE"))
        self.nl()

    def form(self):
        r = self.r
        self.w('<%s %s="%s" %s=%s>' % (self.t("FORM"), self.t("ACTION"), "/cgi-bin/guestbook.pl",
                                       self.t("METHOD"), r.choice(["post", "get"])))
        self.nl()
        for _ in range(r.randint(1, 4)):
            x = r.random()
            if x < 0.4:
                self.w('%s <%s %s=%s %s="f%d" %s=20>' % (self.words(1, 2), self.t("INPUT"), self.t("TYPE"),
                                                        r.choice(["text", "password"]), self.t("NAME"),
                                                        r.randint(1, 9), self.t("SIZE")))
            elif x < 0.55:
                self.w('<%s %s=radio %s="r" %s="%d">%s' % (self.t("INPUT"), self.t("TYPE"), self.t("NAME"),
                                                          self.t("VALUE"), r.randint(1, 3), self.words(1, 1)))
            elif x < 0.7:
                self.w('<%s %s="s">' % (self.t("SELECT"), self.t("NAME")))
                for _ in range(r.randint(1, 3)):
                    self.w("<%s>%s" % (self.t("OPTION"), self.words(1, 2)))
                self.w("</%s>" % self.t("SELECT"))
            elif x < 0.8:
                self.w('<%s %s="c" %s=4 %s=30>%s</%s>' % (self.t("TEXTAREA"), self.t("NAME"), self.t("ROWS"),
                                                          self.t("COLS"), self.words(0, 3), self.t("TEXTAREA")))
            else:
                self.w('<%s %s=submit %s="%s">' % (self.t("INPUT"), self.t("TYPE"), self.t("VALUE"),
                                                  r.choice(["Send", "Sign my guest book", "Go!"])))
            self.w("<%s>" % self.t("BR") if r.random() < 0.6 else " ")
            self.nl()
        self.w("</%s>" % self.t("FORM"))
        self.nl()

    def head(self):
        r = self.r
        self.w("<%s>" % self.t("HEAD"))
        self.nl()
        self.w("<%s>%s</%s>" % (self.t("TITLE"), self.words(1, 4), self.t("TITLE")))
        self.nl()
        if r.random() < 0.6:
            charset = "utf-8" if self.utf8 else r.choice(["iso-8859-1", "ISO-8859-1", "windows-1252"])
            self.w('<%s %s="Content-Type" %s="text/html; charset=%s">' % (
                self.t("META"), self.t("HTTP-EQUIV"), self.t("CONTENT"), charset))
            self.nl()
        if r.random() < 0.3:
            self.w('<%s %s="keywords" %s="%s">' % (self.t("META"), self.t("NAME"), self.t("CONTENT"),
                                                   self.words(2, 4)))
            self.nl()
        if r.random() < 0.3:
            self.w('<%s %s="text/css">\n<!--\nbody { font-family: Verdana; }\n'
                   'a:hover { color: red }\n-->\n</%s>' % (self.t("STYLE"), self.t("TYPE"), self.t("STYLE")))
            self.nl()
        if r.random() < 0.3:
            self.w('<%s %s="JavaScript">\n<!--\nfunction hi() { if (1 < 2 && 3 > 2) '
                   'window.status = "<b>hi</b>"; }\n// -->\n</%s>' % (self.t("SCRIPT"), self.t("LANGUAGE"),
                                                                     self.t("SCRIPT")))
            self.nl()
        self.w("</%s>" % self.t("HEAD"))
        self.nl()

    def body_tag(self):
        r = self.r
        attrs = ""
        for name, values in (("BGCOLOR", COLORS), ("TEXT", COLORS), ("LINK", COLORS), ("VLINK", COLORS),
                             ("BACKGROUND", ["paper.gif"])):
            if r.random() < 0.3:
                attrs += ' %s="%s"' % (self.t(name), r.choice(values))
        self.w("<%s%s>" % (self.t("BODY"), attrs))
        self.nl()

    def page(self):
        r = self.r
        self.w(r.choice(DOCTYPES))
        bare = r.random() < 0.08
        if not bare:
            self.w("<%s>" % self.t("HTML"))
            self.nl()
            self.head()
            self.body_tag()
        # Written text that never depends on the file, so that a page and
        # its saved copy show the same.
        if r.random() < 0.2:
            self.w('<%s>\n<!--\ndocument.write("<i>Thanks for visiting</i>");\n// -->\n</%s>' % (
                self.t("SCRIPT"), self.t("SCRIPT")))
            self.nl()
        for _ in range(r.randint(2, 9)):
            self.block()
        if not bare and r.random() < 0.8:
            self.w("</%s>" % self.t("BODY"))
            self.nl()
            self.w("</%s>" % self.t("HTML"))
            self.nl()
        text = "".join(self.out)
        return text.encode("utf-8" if self.utf8 else "latin-1", "replace")


def main():
    if len(sys.argv) != 4:
        sys.stderr.write("usage: random-pages.py SEED COUNT OUTDIR\n")
        return 2
    seed, count, outdir = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    os.makedirs(outdir, exist_ok=True)
    # The background some pages name, so that opening them asks nothing.
    here = os.path.dirname(os.path.abspath(__file__))
    shutil.copy(os.path.join(here, "..", "data", "pages", "paper.gif"), outdir)
    for n in range(count):
        rng = random.Random("%d-%d" % (seed, n))
        with open(os.path.join(outdir, "%d-%04d.htm" % (seed, n)), "wb") as f:
            f.write(Page(rng).page())
    return 0


if __name__ == "__main__":
    sys.exit(main())
