#!/usr/bin/env python3
"""Generator of the bundled sample references (data/sample/*.json).

Every file of data/sample/ is written by this script, in the text form that
`marovane-ref build` turns into a binary reference. The content comes from
real public data, fetched with the ordinary package clients into a cache
folder and parsed here:

  - Debian `sgml-data`: the HTML 4.01 Transitional, Strict and Frameset DTDs
    (elements, attributes, enumerations, end-tag omission, content models),
    the HTML 3.2 DTD (to tell what 4.0 added), the Netscape and Internet
    Explorer 3.0 DTDs (vendor attributes) and the SVG 1.0 DTD (the XML
    reference).
  - npm `@vscode/web-custom-data` (MIT): CSS properties, their values with
    descriptions, browser data; descriptions of HTML tags and attributes.
  - npm `typescript`: lib.es5.d.ts, the JavaScript built-ins with their
    documentation comments.
  - Debian `php8.2-cli`: PHP's own reflection data (function signatures).
  - Debian `apache2-doc`: the mod_include manual page (SSI elements).
  - Debian `libapache-asp-perl`: the ASP object model reference (objects.html).
  - Debian `kannel-dev`: the WML 1.1 element, attribute and value tables.

The few facts that none of these sources states in a parsable form (which
WML attributes belong to which element, the ASP @-directives, equivalences
between HTML tags, the CSS 2.1 shorthand families) are small hand-written
tables below, each checked against the parsed data where possible.

Usage:
    python3 tools/samples/make_samples.py [--cache DIR] [--out DIR] [--php PATH]
    python3 tools/samples/make_samples.py --check [--out DIR] [--tool PATH]

The first form fetches what is missing into the cache (default
$XDG_CACHE_HOME/marovane-samples), regenerates every file and validates the
result; the second only validates the files already in --out. With --tool
(the marovane-ref executable) each file is also built, dumped again and
compared with its text, and the binary files are checked against the types. Python 3
standard library only; fetching needs `apt-get`, `dpkg-deb` and `npm`.
"""

import argparse
import glob
import html as htmlmod
import json
import os
import re
import subprocess
import sys
from collections import OrderedDict

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))

NPM_PACKAGES = {
    "vscode-web-custom-data": "@vscode/web-custom-data@0.6.3",
    "typescript": "typescript@5.9.3",
}
DEB_PACKAGES = ["sgml-data", "apache2-doc", "kannel-dev", "libapache-asp-perl", "php8.2-cli"]

MAX_INT = 2147483647
MIN_INT = -2147483648

# --------------------------------------------------------------------------
# Fetching


def run(cmd, cwd=None):
    subprocess.run(cmd, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Sources:
    """Unpacked inputs in the cache folder; fetched only when missing."""

    def __init__(self, cache):
        self.cache = cache
        os.makedirs(cache, exist_ok=True)
        self.versions = {}

    def deb(self, name):
        root = os.path.join(self.cache, "deb", name)
        if not os.path.isdir(root):
            dl = os.path.join(self.cache, "download")
            os.makedirs(dl, exist_ok=True)
            for old in glob.glob(os.path.join(dl, name + "_*.deb")):
                os.remove(old)
            try:
                run(["apt-get", "download", name], cwd=dl)
            except subprocess.CalledProcessError:
                raise SystemExit("make_samples: 'apt-get download %s' failed; run 'apt-get update' "
                                 "first, or give the unpacked inputs with --cache" % name)
            debs = glob.glob(os.path.join(dl, name + "_*.deb"))
            if len(debs) != 1:
                raise SystemExit("make_samples: cannot download the Debian package " + name)
            os.makedirs(root + ".tmp", exist_ok=True)
            run(["dpkg-deb", "-x", debs[0], root + ".tmp"])
            with open(os.path.join(root + ".tmp", ".version"), "w") as f:
                f.write(os.path.basename(debs[0])[len(name) + 1:].split("_")[0])
            os.rename(root + ".tmp", root)
        with open(os.path.join(root, ".version")) as f:
            self.versions["Debian " + name] = f.read().strip()
        return root

    def npm(self, key):
        spec = NPM_PACKAGES[key]
        root = os.path.join(self.cache, "npm", key)
        if not os.path.isdir(root):
            dl = os.path.join(self.cache, "download")
            os.makedirs(dl, exist_ok=True)
            out = subprocess.run(["npm", "pack", "--silent", spec], cwd=dl, check=True,
                                 capture_output=True, text=True).stdout.strip().splitlines()
            os.makedirs(root + ".tmp", exist_ok=True)
            run(["tar", "xzf", os.path.join(dl, out[-1]), "-C", root + ".tmp"])
            os.rename(root + ".tmp", root)
        self.versions["npm " + spec.rsplit("@", 1)[0]] = spec.rsplit("@", 1)[1]
        return os.path.join(root, "package")


def read(path, encoding="utf-8"):
    with open(path, encoding=encoding, errors="replace") as f:
        return f.read()


# --------------------------------------------------------------------------
# Texts: every string of a reference is at most 255 bytes of windows-1252.

_REPLACE = {"\u2192": "->", "\u2190": "<-", "\u2264": "<=", "\u2265": ">=", "\u00a0": " ",
            "\u2011": "-", "\u2212": "-", "\u2248": "~", "\u00d7": "x", "\u2009": " ",
            "\u200b": "", "\u2026": "...", "\u2018": "'", "\u2019": "'", "\u201c": '"',
            "\u201d": '"', "\u2013": "-", "\u2014": " - "}


def cp1252_ok(s):
    try:
        return len(s.encode("cp1252")) <= 255
    except UnicodeEncodeError:
        return False


def clean(text, limit=255):
    """Plain one-line text that fits a short string: markdown links and code
    marks removed, typography folded to ASCII, cut at a sentence end (or a
    word) when too long."""
    if not text:
        return ""
    if isinstance(text, dict):
        text = text.get("value", "")
    s = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    s = s.replace("`", "").replace("**", "")
    s = "".join(_REPLACE.get(c, c) for c in s)
    s = re.sub(r"\s+", " ", s).strip()
    s = "".join(c if _encodable(c) else "?" for c in s)
    if len(s) <= limit:
        return s
    cut = s[:limit]
    end = max(cut.rfind(". "), cut.rfind(".)"))
    if end >= limit // 3:
        return cut[:end + 1]
    cut = cut[:limit - 3]
    return cut[:cut.rfind(" ")].rstrip(",;:") + "..."


def _encodable(c):
    try:
        c.encode("cp1252")
        return True
    except UnicodeEncodeError:
        return False


def first_sentence(text, limit=255):
    s = clean(text, 10000)
    m = re.match(r"(.+?[.!?])(\s|$)", s)
    return clean(m.group(1) if m else s, limit)


def fold(s):
    """The case-insensitive order of the program: ASCII and the windows-1252
    letters folded to lower case, then the bytes compared."""
    b = bytearray(s.encode("cp1252"))
    for i, c in enumerate(b):
        if 0x41 <= c <= 0x5A or (0xC0 <= c <= 0xDE and c != 0xD7):
            b[i] = c + 0x20
        elif c in (0x8A, 0x8C, 0x8E):
            b[i] = c + 0x10
        elif c == 0x9F:
            b[i] = 0xFF
    return bytes(b)


# --------------------------------------------------------------------------
# Value types

class Types:
    """The types reference under construction. Types are created in an order
    where every referenced type already exists; `records` then lays them out
    the way the program's own save does, so that loading and saving the file
    again gives the same bytes."""

    def __init__(self):
        self.items = OrderedDict()   # lower-case name -> record
        self.order = []

    def _add(self, cls, name, description="", hasEditor=0, **fields):
        if name.lower() in self.items:
            raise ValueError("duplicate type " + name)
        rec = OrderedDict([("class", cls), ("name", name), ("description", clean(description)),
                           ("hasEditor", hasEditor)])
        rec.update(fields)
        for ref in type_refs(rec):
            self.need(ref)
        self.items[name.lower()] = rec
        self.order.append(rec)
        return name

    def need(self, name):
        rec = self.items.get(name.lower())
        if rec is None or rec["name"] != name:
            raise ValueError("unknown type " + name)

    def has(self, name):
        rec = self.items.get(name.lower())
        return rec is not None and rec["name"] == name

    def get(self, name):
        return self.items[name.lower()]

    # One constructor per stored class, with the fields in file order.
    def array(self, name, element, separator=" ", minCount=0, maxCount=0x7FFF,
              allowDuplicates=1, groupSize=1, description=""):
        return self._add("TArrayType", name, description, 0, minCount=minCount, maxCount=maxCount,
                         separator=separator, allowDuplicates=allowDuplicates,
                         groupSize=groupSize, elementType=element)

    def color(self, name, description=""):
        return self._add("TColorType", name, description)

    def union(self, name, members, description="", show=0, default="", cls="TUnionType",
              separator=" ", hasEditor=None, reuse=False):
        if hasEditor is None:
            hasEditor = 1 if default and self.get(default)["hasEditor"] else 0
        fields = OrderedDict([
            ("members", [OrderedDict([("name", n), ("type", t)]) for n, t in members]),
            ("showAsSubproperties", show), ("separator", separator), ("defaultType", default)])
        if reuse:
            for r in self.order:
                if r["class"] == cls and list(r.items())[4:] == list(fields.items()):
                    return r["name"]
        return self._add(cls, name, description, hasEditor, **fields)

    def combined(self, name, members, description="", show=1, separator=" "):
        return self.union(name, members, description, show, "", "TCombinedType", separator, 0)

    def record(self, name, members, description="", show=1, separator=" "):
        return self.union(name, members, description, show, "", "TRecordType", separator, 0)

    def function(self, name, functionName, params, description="", free=0):
        if len(params) == 1:
            has = self.get(params[0][1])["hasEditor"]
        else:
            has = 1
        return self._add("TFunctionType", name, description, has, functionName=functionName,
                         freeParameters=free,
                         parameters=[OrderedDict([("name", n), ("type", t)]) for n, t in params])

    def same_list(self, name, values):
        rec = self.get(name)
        return rec["class"] == "TListType" and \
            [v.split("=")[0] for v in rec.get("values", [])] == [v.split("=")[0] for v in values]

    def list(self, name, values, description="", listOnly=1, caseSensitive=0, logical=0,
             systemList=0, reuse=False):
        """A list type; with reuse, an existing list type of the same values
        and settings is returned instead of a copy under another name."""
        fields = OrderedDict([("listOnly", listOnly), ("systemList", systemList),
                              ("caseSensitive", caseSensitive), ("logical", logical)])
        if systemList == 0:
            seen, vals = set(), []
            for v in values:
                v = clean(v)
                key = v.split("=", 1)[0] if caseSensitive else v.split("=", 1)[0].lower()
                if key not in seen:
                    seen.add(key)
                    vals.append(v)
            fields["values"] = vals
            if reuse:
                for r in self.order:
                    if r["class"] == "TListType" and list(r.items())[4:] == list(fields.items()):
                        return r["name"]
        return self._add("TListType", name, description, 0, **fields)

    def system_list(self, name, number, description="", listOnly=1):
        return self.list(name, None, description, listOnly, 0, 0, number)

    def numeric(self, name, units=("",), minValue=MIN_INT, maxValue=MAX_INT, integerOnly=0,
                description=""):
        return self._add("TNumericType", name, description, 0, minValue=minValue,
                         maxValue=maxValue, integerOnly=integerOnly, units=list(units))

    def objref(self, name, listName, prefix="", selfReference=0, description=""):
        return self._add("TObjectRefType", name, description, 0, listName=listName,
                         prefix=prefix, selfReference=selfReference)

    def object(self, name, listName, description=""):
        return self._add("TObjectType", name, description, 0, listName=listName)

    def text(self, name, fmt=-1, maxLength=MAX_INT, description=""):
        return self._add("TTextType", name, description, 1 if fmt > -1 else 0, format=fmt,
                         maxLength=maxLength)

    def any(self, name, description=""):
        return self._add("TType", name, description)

    def url(self, name, preset=0, filter="", defaultExtension="", description=""):
        fields = OrderedDict([("format", 0), ("maxLength", 0), ("filterPreset", preset)])
        if preset == 0:
            fields["filter"] = filter
            fields["filterIndex"] = 1
            fields["defaultExtension"] = defaultExtension
        return self._add("TURLType", name, description, 1, **fields)

    def font(self, name, description=""):
        for t in FONT_MEMBERS.values():
            self.need(t)
        return self._add("TFontType", name, description)

    def style(self, name, description=""):
        return self._add("TStyleType", name, description)

    def ident(self, name, description=""):
        return self._add("TIdentType", name, description)

    def datetime(self, name, fmt, dateFormat, timeFormat, description=""):
        return self._add("TDateTimeType", name, description, 0, format=fmt,
                         dateFormat=dateFormat if "d" in fmt else "",
                         timeFormat=timeFormat if "t" in fmt else "")

    def records(self):
        return save_order(self.order)


FONT_MEMBERS = OrderedDict([("style", "FontStyle"), ("weight", "FontWeight"),
                            ("variant", "FontVariant"), ("size", "FontSizeEx"),
                            ("line-height", "LineHeight"), ("face", "FontFamilies")])


def type_refs(rec):
    """Referenced types in the order the writer stores them ahead of a type."""
    c = rec["class"]
    if c == "TArrayType":
        return [rec["elementType"]]
    if c in ("TUnionType", "TCombinedType", "TRecordType"):
        return [m["type"] for m in rec["members"]]
    if c == "TFontType":
        return list(FONT_MEMBERS.values())
    if c == "TFunctionType":
        return [p["type"] for p in rec["parameters"]]
    return []


def save_order(collection):
    """The record order that the program's save produces for a collection in
    this order: types whose name starts above the space, each preceded by the
    referenced types not written yet (hidden ones included)."""
    by_name = {}
    for r in collection:
        by_name.setdefault(r["name"].lower(), r)
    out, stored = [], set()

    def store(r):
        for ref in type_refs(r):
            t = by_name[ref.lower()]
            if id(t) not in stored:
                store(t)
        stored.add(id(r))
        out.append(r)

    for r in collection:
        if r["name"] and r["name"][0] > " " and id(r) not in stored:
            store(r)
    return out


# --------------------------------------------------------------------------
# SGML/XML DTD reader (enough for the W3C DTDs of sgml-data)

_NAME = r"[A-Za-z_][A-Za-z0-9._:\-]*"


class DTD:
    def __init__(self, text, entities=None, externals=None, skip_groups=()):
        self.skip_groups = skip_groups
        self.pe = OrderedDict(entities or {})
        self.externals = externals or {}
        self.elements = OrderedDict()   # name -> dict(omit, content, incl, excl, names)
        self.attlists = OrderedDict()   # element -> list of attrs
        self._parse(text)

    # Declarations: comments are "--" pairs inside "<! ... >".
    def _decl_end(self, t, i):
        n = len(t)
        while i < n:
            if t.startswith("--", i):
                j = t.find("--", i + 2)
                i = n if j < 0 else j + 2
            elif t[i] in "\"'":
                j = t.find(t[i], i + 1)
                i = n if j < 0 else j + 1
            elif t[i] == ">":
                return i
            else:
                i += 1
        return n

    def _parse(self, t):
        i, n = 0, len(t)
        while i < n:
            if t.startswith("<![", i):
                j = t.find("[", i + 3)
                status = self.expand(t[i + 3:j]).split()
                depth, k = 1, j + 1
                while depth and k < n:
                    if t.startswith("<![", k):
                        depth, k = depth + 1, k + 3
                    elif t.startswith("]]>", k):
                        depth, k = depth - 1, k + 3
                    else:
                        k += 1
                if "IGNORE" not in status:
                    self._parse(t[j + 1:k - 3])
                i = k
            elif t.startswith("<!", i):
                j = self._decl_end(t, i + 2)
                self._decl(t[i + 2:j])
                i = j + 1
            elif t[i] == "%":
                m = re.compile(r"%(" + _NAME + r");?").match(t, i)
                if m and m.group(1) in self.externals:
                    self._parse(self.externals[m.group(1)])
                i = m.end() if m else i + 1
            else:
                i += 1

    @staticmethod
    def strip_comments(d):
        out, i, n = [], 0, len(d)
        while i < n:
            if d.startswith("--", i):
                j = d.find("--", i + 2)
                i = n if j < 0 else j + 2
                out.append(" ")
            elif d[i] in "\"'":
                j = d.find(d[i], i + 1)
                j = n if j < 0 else j + 1
                out.append(d[i:j])
                i = j
            else:
                out.append(d[i])
                i += 1
        return "".join(out)

    def expand(self, s, depth=0):
        if depth > 30:
            raise ValueError("entity loop")
        def rep(m):
            v = self.pe.get(m.group(1))
            return m.group(0) if v is None else " " + self.expand(v, depth + 1) + " "
        return re.sub(r"%(" + _NAME + r");?", rep, s)

    def _decl(self, d):
        if d.startswith("--"):
            return
        d = self.strip_comments(d)
        m = re.match(r"\s*([A-Z]+)\s+(.*)$", d, re.S)
        if not m:
            return
        kw, body = m.group(1), m.group(2)
        if kw == "ENTITY":
            m = re.match(r"%\s+(" + _NAME + r")\s+(.*)$", body, re.S)
            if m and m.group(1) not in self.pe:
                rest = m.group(2).strip()
                q = re.match(r"(?:CDATA\s+)?(\"[^\"]*\"|'[^']*')", rest)
                if q:
                    self.pe[m.group(1)] = self.strip_comments(q.group(1)[1:-1])
        elif kw == "ELEMENT":
            self._element(self.expand(body))
        elif kw == "ATTLIST":
            self._attlist(body)

    def _element(self, b):
        b = b.strip()
        if b.startswith("("):
            j = _group_end(b, 0)
            names, rest = re.findall(_NAME, b[1:j]), b[j + 1:]
        else:
            m = re.match(_NAME, b)
            names, rest = [m.group(0)], b[m.end():]
        m = re.match(r"\s*([-Oo])\s+([-Oo])\s+", rest)
        omit = None
        if m:
            omit, rest = (m.group(1).upper(), m.group(2).upper()), rest[m.end():]
        rest = rest.strip()
        incl, excl = [], []
        if rest.startswith("("):
            j = _group_end(rest, 0)
            content, tail = rest[:j + 1], rest[j + 1:]
        else:
            m = re.match(r"\S+", rest)
            content, tail = m.group(0), rest[m.end():]
        for sign, grp in re.findall(r"([-+])\s*\(([^)]*)\)", tail):
            (incl if sign == "+" else excl).extend(re.findall(_NAME, grp))
        kids = [x for x in re.findall(r"#?" + _NAME, content) if not x.startswith("#")]
        if content in ("EMPTY", "CDATA", "RCDATA", "ANY"):
            kids = []
        for nm in names:
            if nm not in self.elements:
                self.elements[nm] = {"omit": omit, "content": content, "children": kids,
                                     "incl": incl, "excl": excl}

    def _tokens(self, s):
        toks, i, n = [], 0, len(s)
        while i < n:
            c = s[i]
            if c.isspace():
                i += 1
            elif c in "\"'":
                j = s.find(c, i + 1)
                toks.append(s[i:j + 1])
                i = j + 1
            elif c == "(":
                j = _group_end(s, i)
                toks.append(s[i:j + 1])
                i = j + 1
            elif c == "%":
                m = re.compile(r"%(" + _NAME + r");?").match(s, i)
                toks.append("%" + m.group(1))
                i = m.end()
            else:
                m = re.compile(r"[^\s()\"']+").match(s, i)
                toks.append(m.group(0))
                i = m.end()
        return toks

    def _attlist(self, body, skip_groups=()):
        toks = self._tokens(body)
        first = self.expand(toks.pop(0))
        els = re.findall(_NAME, first)
        attrs = []
        while toks:
            t = toks.pop(0)
            if t.startswith("%"):
                if self.skip_groups and t[1:].startswith(self.skip_groups):
                    continue
                toks[0:0] = self._tokens(self.pe.get(t[1:], ""))
                continue
            name = t
            dv = toks.pop(0)
            pe = None
            while dv.startswith("%"):
                pe = pe or dv[1:]
                exp = self._tokens(self.pe.get(dv[1:], "CDATA"))
                dv, toks[0:0] = exp[0], exp[1:]
            values = None
            if dv == "NOTATION":
                dv = toks.pop(0)
            if dv.startswith("("):
                values = re.findall(r"[^\s|(),]+", self.expand(dv))
                dv = "ENUM"
            d = toks.pop(0)
            while d.startswith("%"):
                exp = self._tokens(self.pe.get(d[1:], ""))
                d, toks[0:0] = exp[0], exp[1:]
            fixed = None
            if d == "#FIXED":
                fixed = toks.pop(0).strip("\"'")
            attrs.append({"name": name, "dv": dv, "pe": pe, "values": values, "default": d,
                          "fixed": fixed})
        for e in els:
            self.attlists.setdefault(e, [])
            have = {a["name"] for a in self.attlists[e]}
            self.attlists[e].extend(a for a in attrs if a["name"] not in have)


def _group_end(s, i):
    depth = 0
    for k in range(i, len(s)):
        if s[k] == "(":
            depth += 1
        elif s[k] == ")":
            depth -= 1
            if depth == 0:
                return k
    raise ValueError("unbalanced group")


def camel(name):
    return "".join(p[:1].upper() + p[1:] for p in re.split(r"[-_:.\s]+", name) if p)


# --------------------------------------------------------------------------
# Shared value types (used by several references)

HTML_FILTER = "HTML files (*.htm;*.html)|*.htm;*.html|All files (*.*)|*.*"
SCRIPT_FILTER = "JavaScript files (*.js)|*.js|All files (*.*)|*.*"

# HTML 4.01, section 6.12 and 6.13: the recognised link types and media
# descriptors, which the DTD declares as plain CDATA.
LINK_TYPES = ["Alternate", "Stylesheet", "Start", "Next", "Prev", "Contents", "Index", "Glossary",
              "Copyright", "Chapter", "Section", "Subsection", "Appendix", "Help", "Bookmark"]
MEDIA_TYPES = ["screen", "tty", "tv", "projection", "handheld", "print", "braille", "aural", "all"]


def build_base_types(T, vs):
    """Types that the markup, style and script references share."""
    T.text("Caption", -1, description="Short single-line text")
    T.text("Text", 6, description="Plain text")
    T.text("Script", 2, description="Script code")
    T.text("StyleSheet", 1, description="Style sheet text")
    T.text("Character", -1, 1, description="A single character")
    T.style("Style", "Inline style declarations")
    T.color("Color", "Colour name or #RRGGBB value")
    T.any("Any", "Any value")
    T.ident("Identifier", "Name token")
    T.numeric("Integer", integerOnly=1, description="Integer number")
    T.numeric("Number", description="Number")
    T.numeric("Pixels", minValue=0, integerOnly=1, description="Integer number of pixels")
    T.numeric("HTMLLength", ("", "%"), minValue=0, description="Pixels or percentage")
    T.numeric("MultiLength", ("", "%", "*"), minValue=0,
              description="Pixels, percentage or relative length")
    T.array("MultiLengths", "MultiLength", ",", description="Comma-separated list of MultiLength")
    T.numeric("TabIndex", minValue=0, maxValue=32767, integerOnly=1,
              description="Position in the tabbing order")
    T.url("URL", 0, HTML_FILTER, "htm", "Link to a document")
    T.url("AudioURL", 1, description="Link to a sound file")
    T.url("VideoURL", 2, description="Link to a video file")
    T.url("ImageURL", 3, description="Link to an image")
    T.url("TextURL", 4, description="Link to a text document")
    T.url("ObjectURL", 5, description="Link to an application file")
    T.url("ScriptURL", 0, SCRIPT_FILTER, "js", "Link to a script file")
    T.system_list("ColorName", 1, "Colour name")
    T.system_list("FontName", 2, "Installed font", listOnly=0)
    T.system_list("Language", 3, "Language code")
    T.system_list("ContentType", 4, "MIME content type", listOnly=0)
    T.system_list("Charset", 5, "Character encoding", listOnly=0)
    T.system_list("ODBCSource", 6, "ODBC data source", listOnly=0)
    T.system_list("Locale", 7, "Locale identifier")
    T.system_list("CodePage", 8, "Code page")
    T.system_list("ActiveXControl", 9, "Registered ActiveX control")
    T.array("Charsets", "Charset", " ", description="Space-separated list of character encodings")
    T.array("ContentTypes", "ContentType", ",", description="Comma-separated list of MIME types")
    T.array("Languages", "Language", ",", description="Comma-separated list of language codes")
    T.list("LinkType", LINK_TYPES, "Link type", listOnly=0)
    T.array("LinkTypes", "LinkType", " ", allowDuplicates=0,
            description="Space-separated list of link types")
    T.list("MediaType", MEDIA_TYPES, "Media descriptor")
    T.array("MediaDesc", "MediaType", ",", allowDuplicates=0,
            description="Comma-separated list of media descriptors")
    T.list("Boolean", ["true", "false"], "Logical value", caseSensitive=1, logical=1)
    T.datetime("DateTime", "dTtz", "yyyy-MM-dd", "HH:mm:ss", "Date and time (ISO 8601)")
    T.datetime("HTTPDate", "d t z", "ddd, dd MMM yyyy", "HH:mm:ss", "Date and time of an HTTP header")
    T.object("ID", "id", "Identifier unique in the document")
    T.objref("IDRef", "id", description="Reference to an element identifier")
    T.array("IDRefs", "IDRef", " ", allowDuplicates=0, description="List of element identifiers")
    T.objref("ClassRef", "class", description="Style sheet class name")
    T.array("ClassList", "ClassRef", " ", allowDuplicates=0, description="List of class names")
    T.object("AnchorName", "anchor", "Name of a link target within the document")
    T.object("MapName", "map", "Name of an image map")
    T.objref("MapRef", "map", "#", description="Reference to an image map")
    T.object("FrameName", "frame", "Name of a frame")
    T.objref("FrameRef", "frame", selfReference=1, description="Name of the frame to open a link in")
    tv = [v["name"] + "=" + clean(v.get("description", ""), 120) if v.get("description") else
          v["name"] for v in vs["target"]]
    T.list("TargetName", tv, "Reserved target name", caseSensitive=0)
    T.union("Target", [("frame", "FrameRef"), ("name", "TargetName")], "Frame target",
            default="TargetName")
    T.array("Coords", "HTMLLength", ",", minCount=3,
            description="Comma-separated list of coordinates")
    T.array("Points", "Number", " ", minCount=6, groupSize=2,
            description="Pairs of x and y coordinates")


# --------------------------------------------------------------------------
# CSS (style properties of the era of the sample's HTML: supported by
# Internet Explorer 8 or earlier, no vendor prefix)

# CSS 2.1 shorthand properties and the properties they set.
CSS_SHORTHANDS = OrderedDict([
    ("background", ["background-color", "background-image", "background-repeat",
                    "background-attachment", "background-position"]),
    ("background-position", ["background-position-x", "background-position-y"]),
    ("border", ["border-top", "border-right", "border-bottom", "border-left", "border-width",
                "border-style", "border-color"]),
    ("border-top", ["border-top-width", "border-top-style", "border-top-color"]),
    ("border-right", ["border-right-width", "border-right-style", "border-right-color"]),
    ("border-bottom", ["border-bottom-width", "border-bottom-style", "border-bottom-color"]),
    ("border-left", ["border-left-width", "border-left-style", "border-left-color"]),
    ("border-width", ["border-top-width", "border-right-width", "border-bottom-width",
                      "border-left-width"]),
    ("border-style", ["border-top-style", "border-right-style", "border-bottom-style",
                      "border-left-style"]),
    ("border-color", ["border-top-color", "border-right-color", "border-bottom-color",
                      "border-left-color"]),
    ("font", ["font-style", "font-variant", "font-weight", "font-size", "line-height",
              "font-family"]),
    ("list-style", ["list-style-type", "list-style-position", "list-style-image"]),
    ("margin", ["margin-top", "margin-right", "margin-bottom", "margin-left"]),
    ("outline", ["outline-color", "outline-style", "outline-width"]),
    ("overflow", ["overflow-x", "overflow-y"]),
    ("padding", ["padding-top", "padding-right", "padding-bottom", "padding-left"]),
])

# CSS 2.1, section 17.3: only these properties apply to columns and column groups.
COLUMN_PROPERTIES = ["background", "background-attachment", "background-color", "background-image",
                     "background-position", "background-repeat", "border", "border-bottom",
                     "border-bottom-color", "border-bottom-style", "border-bottom-width",
                     "border-color", "border-left", "border-left-color", "border-left-style",
                     "border-left-width", "border-right", "border-right-color",
                     "border-right-style", "border-right-width", "border-style", "border-top",
                     "border-top-color", "border-top-style", "border-top-width", "border-width",
                     "visibility", "width"]

CSS_RULES = ["@charset", "@font-face", "@import", "@media", "@page"]
# Descriptors of CSS 2.1 (section 13.2) and CSS Fonts 3 (section 4).
CSS_DESCRIPTORS = {"@font-face": ["font-family", "src", "font-style", "font-weight", "font-stretch",
                                  "unicode-range"],
                   "@page": ["size", "marks"], "@charset": [], "@import": [], "@media": []}


# The one table from status and browser data to compatibility codes; the
# editor's import carries the same file built in.
COMPAT_MAPPING = os.path.join(REPO, "data", "import", "compat-mapping.json")


def compat_code(status, browsers):
    """The code of the first rule of the mapping that holds, 0 for none."""
    with open(COMPAT_MAPPING, encoding="utf-8") as f:
        rules = json.load(f)["rules"]
    for r in rules:
        if "status" in r and r["status"] == status:
            return r["code"]
        if "onlyBrowser" in r and browsers and all(b.startswith(r["onlyBrowser"]) for b in browsers):
            return r["code"]
    return 0


def ie_version(p):
    for b in p.get("browsers", []):
        if b.startswith("IE"):
            return float(b[2:])
    return None


def keyword_values(p):
    out = []
    for v in p.get("values", []):
        n = v["name"]
        if "(" in n or " " in n or not n:
            continue
        d = clean(v.get("description", ""), 200)
        out.append(n + "=" + d if d else n)
    return out


class CSSTypes:
    """Value types of CSS properties, built from the restrictions and values
    of the CSS data."""

    BASE = {"length": "Length", "percentage": "Percentage", "integer": "Integer",
            "number": "Number", "color": "Color", "url": "URLFunction", "image": "URLFunction",
            "identifier": "Identifier", "string": "CSSString", "line-width": "LineWidth",
            "line-style": "LineStyle", "time": "Time", "angle": "Angle", "number(0-1)": "Number",
            "shape": "RectFunction", "unicode-range": "UnicodeRange", "repeat": "RepeatStyle"}
    # Names of value types shared by a family of properties.
    FAMILY = {"top": "Offset", "right": "Offset", "bottom": "Offset", "left": "Offset",
              "margin-top": "MarginWidth", "margin-right": "MarginWidth",
              "margin-bottom": "MarginWidth", "margin-left": "MarginWidth",
              "padding-top": "PaddingWidth", "padding-right": "PaddingWidth",
              "padding-bottom": "PaddingWidth", "padding-left": "PaddingWidth",
              "border-top-width": "BorderWidth", "border-right-width": "BorderWidth",
              "border-bottom-width": "BorderWidth", "border-left-width": "BorderWidth",
              "outline-width": "BorderWidth", "min-width": "MinSize", "min-height": "MinSize",
              "max-width": "MaxSize", "max-height": "MaxSize", "overflow-x": "Overflow",
              "overflow-y": "Overflow"}
    FUNCS = {"url()": "URLFunction", "rect()": "RectFunction", "attr()": "AttrFunction",
             "counter(name)": "CounterFunction", "local()": "LocalFunction"}

    def __init__(self, T, css):
        self.T = T
        # An entry that names an at-rule may still be a property as well.
        self.props = {p["name"]: p for p in css["properties"]}
        self.desc = self.props
        P = self.props
        T.numeric("Length", ("px", "em", "ex", "in", "cm", "mm", "pt", "pc", ""),
                  description="CSS length")
        T.numeric("Percentage", ("%",), description="Percentage")
        T.numeric("Time", ("s", "ms"), minValue=0, description="CSS time")
        T.numeric("Angle", ("deg", "grad", "rad"), description="CSS angle")
        T.text("CSSString", -1, description="Quoted string")
        T.function("URLFunction", "url", [("uri", "URL")], "url() notation")
        T.function("RectFunction", "rect", [("top", "Length"), ("right", "Length"),
                                            ("bottom", "Length"), ("left", "Length")],
                   "Clipping rectangle")
        # The " Caption" fallback is stored only as a part of another type.
        T.text(" Caption", -1, description="Fallback type")
        T.function("AttrFunction", "attr", [("attribute", " Caption")], "Value of an attribute")
        T.function("CounterFunction", "counter", [("name", "Identifier")], "Value of a counter")
        T.function("LocalFunction", "local", [("name", "FontName")], "Locally installed font")
        T.function("RGBFunction", "rgb", [("red", "Integer"), ("green", "Integer"),
                                          ("blue", "Integer")], "Colour by its components")
        # CSS 2.1, section 14.2.1.
        T.list("RepeatStyle", ["repeat", "repeat-x", "repeat-y", "no-repeat"], "Tiling of an image")
        T.list("UnicodeRange", [v["name"] for v in self.desc_named("unicode-range")["values"]
                                if "," not in v["name"]], "Unicode range", listOnly=0)
        T.list("LineWidthKeyword", keyword_values(P["border-top-width"]), "Border width keyword")
        T.union("LineWidth", [("keyword", "LineWidthKeyword"), ("length", "Length")],
                "Border width")
        T.list("LineStyle", keyword_values(P["border-top-style"]), "Border style")
        # The six member types of the font shorthand.
        T.list("FontStyle", keyword_values(P["font-style"]), first_sentence(P["font-style"]["description"]))
        T.list("FontWeight", keyword_values(P["font-weight"]),
               first_sentence(P["font-weight"]["description"]))
        T.list("FontVariant", keyword_values(P["font-variant"])[:2],
               first_sentence(P["font-variant"]["description"]))
        T.list("FontSize", keyword_values(P["font-size"]), "Absolute or relative font size")
        T.union("FontSizeEx", [("keyword", "FontSize"), ("length", "Length"),
                               ("percentage", "Percentage")],
                first_sentence(P["font-size"]["description"]), show=1, default="FontSize")
        T.list("LineHeightKeyword", keyword_values(P["line-height"]), "Line height keyword")
        T.union("LineHeight", [("keyword", "LineHeightKeyword"), ("number", "Number"),
                               ("length", "Length"), ("percentage", "Percentage")],
                first_sentence(P["line-height"]["description"]))
        T.list("GenericFamily", ["serif", "sans-serif", "cursive", "fantasy", "monospace"],
               "Generic font family")
        T.union("FontFamily", [("font", "FontName"), ("generic", "GenericFamily")],
                "Font family name", default="FontName")
        T.array("FontFamilies", "FontFamily", ",", minCount=1, allowDuplicates=0,
                description=first_sentence(P["font-family"]["description"]))
        T.font("Font", first_sentence(P["font"]["description"]))
        self.fixed = {"font": "Font", "font-family": "FontFamilies", "font-style": "FontStyle",
                      "font-weight": "FontWeight", "font-variant": "FontVariant",
                      "font-size": "FontSizeEx", "line-height": "LineHeight", "color": "Color",
                      "unicode-range": "UnicodeRange"}

    def desc_named(self, name):
        return self.desc[name]

    def build(self, name, p, owner=""):
        """The type of a property or descriptor, created when needed."""
        T = self.T
        if name in self.fixed:
            return self.fixed[name]
        tname = self.FAMILY.get(name) or camel(owner + " " + name if owner else name)
        if T.has(tname) and tname not in self.FAMILY.values():
            return tname
        if T.has(tname):
            tname = camel(name)
        restr = [r for r in p.get("restrictions", []) if r != "enum"]
        kw = keyword_values(p)
        if not kw and not p.get("restrictions") and p.get("syntax"):
            # Keywords that the value syntax lists as alternatives.
            bare = re.sub(r"<[^>]*>|'[^']*'|\[[^\]]*\]", " ", p["syntax"])
            kw = [w for w in re.split(r"[|\s]+", bare) if re.fullmatch(r"[a-z][a-z-]*", w)]
        funcs = [self.FUNCS[v["name"]] for v in p.get("values", []) if v["name"] in self.FUNCS]
        members = []
        for r in restr:
            b = self.BASE.get(r)
            if b and b not in [m[1] for m in members]:
                members.append((r.split("(")[0], b))
        for f in funcs:
            if f not in [m[1] for m in members]:
                members.append((f[:-8].lower(), f))
        desc = first_sentence(p.get("description", ""))
        if not members:
            if not kw:
                return "Caption"
            return T.list(tname, kw, desc, reuse=True)
        if not kw and len(members) == 1:
            return members[0][1]
        if kw:
            members.insert(0, ("keyword", T.list(tname + "Keyword", kw, "Keyword of " + name,
                                                 reuse=True)))
        return T.union(tname, members, desc, default=members[0][1] if kw else "", reuse=True)

    def shorthand(self, name, p):
        T = self.T
        desc = first_sentence(p.get("description", ""))
        kids = CSS_SHORTHANDS[name]
        if name in ("margin", "padding", "border-width", "border-style", "border-color"):
            elem = self.type_of(kids[0])
            return T.array(camel(name) + "s", elem, " ", 1, 4, description=desc)
        if name == "background-position":
            return T.record("BackgroundPosition",
                            [("x", self.type_of(kids[0])), ("y", self.type_of(kids[1]))], desc)
        if name == "overflow":
            return self.type_of(kids[0])
        if name in ("border-top", "border-right", "border-bottom", "border-left", "border"):
            if not T.has("Border"):
                T.combined("Border", [("width", "LineWidth"), ("style", "LineStyle"),
                                      ("color", "Color")], "Border width, style and colour")
            return "Border"
        members = [(k[len(name) + 1:] or k, self.type_of(k)) for k in kids]
        return T.combined(camel(name), members, desc)

    def type_of(self, name):
        if name in self.fixed:
            return self.fixed[name]
        p = self.props[name]
        if name in CSS_SHORTHANDS:
            t = self.shorthand(name, p)
        else:
            t = self.build(name, p)
        self.fixed[name] = t
        return t


def build_css(T, css):
    C = CSSTypes(T, css)
    chosen = []
    for p in css["properties"]:
        n = p["name"]
        if n.startswith("-"):
            continue
        v = ie_version(p)
        if v is not None and v <= 8:
            chosen.append(n)
    chosen = [n for n in chosen if n in C.props]
    names = set(chosen)
    for parent, kids in CSS_SHORTHANDS.items():
        assert parent in names and all(k in names for k in kids), parent
    props = []
    for n in sorted(chosen, key=fold):
        t = C.type_of(n)
        tags = ["COL", "COLGROUP"] if n in COLUMN_PROPERTIES else []
        props.append(OrderedDict([("name", n), ("type", t), ("tags", tags),
                                  ("subProperties", list(CSS_SHORTHANDS.get(n, [])))]))
    rules = []
    for r in CSS_RULES:
        descs = [p for p in css["properties"] if p.get("atRule") == r
                 and p["name"] in CSS_DESCRIPTORS[r]]
        if r == "@font-face":
            descs.insert(0, C.props["font-family"])
        if r == "@page":
            # The page box takes the margin properties as descriptors.
            descs += [C.props[m] for m in ["margin", "margin-top", "margin-right",
                                           "margin-bottom", "margin-left"]]
        ds = []
        for p in descs:
            t = C.type_of(p["name"]) if p["name"] in chosen else C.build(p["name"], p, r[1:])
            ds.append(OrderedDict([("name", p["name"]), ("type", t)]))
        rules.append(OrderedDict([("name", r), ("descriptors", ds)]))
    compat = []
    for n in chosen:
        p = C.props[n]
        code = compat_code(p.get("status", ""), p.get("browsers", []))
        if code:
            compat.append((".!" + n, code))
    return OrderedDict([("file", "css"), ("properties", props), ("rules", rules)]), compat


# --------------------------------------------------------------------------
# HTML 4.01 (Transitional and Frameset DTDs), with the vendor elements and
# attributes of the Netscape and Internet Explorer 3.0 DTDs

# Value types of the DTD's parameter entities.
HTML_PE_TYPES = {"URI": "URL", "Color": "Color", "Text": "Text", "Script": "Script",
                 "StyleSheet": "Style", "Length": "HTMLLength", "MultiLength": "MultiLength",
                 "MultiLengths": "MultiLengths", "Pixels": "Pixels", "Character": "Character",
                 "Charset": "Charset", "Charsets": "Charsets", "ContentType": "ContentType",
                 "ContentTypes": "ContentTypes", "LanguageCode": "Language",
                 "LinkTypes": "LinkTypes", "MediaDesc": "MediaDesc", "Datetime": "DateTime",
                 "Coords": "Coords", "FrameTarget": "Target", "OLStyle": "OLStyle",
                 "LIStyle": "LIStyle", "ULStyle": "ULStyle", "URL": "URL"}
HTML_DV_TYPES = {"ID": "ID", "IDREF": "IDRef", "IDREFS": "IDRefs", "NUMBER": "Integer",
                 "NAME": "Identifier", "NMTOKEN": "Identifier", "CDATA": "Text"}
# Attributes whose meaning the DTD states only in comments.
HTML_ATTR_TYPES = {("A", "name"): "AnchorName", ("MAP", "name"): "MapName",
                   ("FRAME", "name"): "FrameName", ("IFRAME", "name"): "FrameName",
                   ("*", "usemap"): "MapRef", ("*", "tabindex"): "TabIndex",
                   ("*", "class"): "ClassList", ("*", "style"): "Style",
                   ("IMG", "src"): "ImageURL", ("INPUT", "src"): "ImageURL",
                   ("IMG", "lowsrc"): "ImageURL", ("*", "background"): "ImageURL",
                   ("IMG", "dynsrc"): "VideoURL", ("BGSOUND", "src"): "AudioURL",
                   ("OBJECT", "data"): "ObjectURL", ("EMBED", "src"): "ObjectURL",
                   ("*", "longdesc"): "TextURL", ("SCRIPT", "src"): "ScriptURL",
                   ("OBJECT", "classid"): "ActiveXControl", ("*", "face"): "FontFamilies",
                   ("*", "color"): "Color", ("*", "bgcolor"): "Color", ("*", "id"): "ID",
                   ("*", "lang"): "Language", ("*", "for"): "IDRef"}
# Named value sets of enumerations that the DTD gives without an entity name.
HTML_ENUM_NAMES = {("left", "center", "right", "justify"): "Align",
                   ("left", "center", "right", "justify", "char"): "CellHAlign",
                   ("top", "middle", "bottom", "baseline"): "CellVAlign",
                   ("ltr", "rtl"): "Direction"}
URL_BASE = {("BASE", "href"), ("OBJECT", "codebase"), ("APPLET", "codebase")}
URL_LOADED = {("IMG", "src"), ("IMG", "lowsrc"), ("IMG", "dynsrc"), ("INPUT", "src"),
              ("SCRIPT", "src"), ("FRAME", "src"), ("IFRAME", "src"), ("BODY", "background"),
              ("OBJECT", "data"), ("LINK", "href"), ("EMBED", "src"), ("BGSOUND", "src"),
              ("TABLE", "background"), ("TD", "background"), ("TH", "background")}
LOADED_URL_TYPES = {"ImageURL", "AudioURL", "VideoURL", "ObjectURL", "ScriptURL"}
ANCHORS = {("A", "name")}
# Tags that render alike (HTML 4.01, sections 9.2.1, 10.4, 15.1.2 and 15.2.1).
HTML_EQUIVALENT = {"B": ["STRONG"], "STRONG": ["B"], "I": ["EM"], "EM": ["I"],
                   "S": ["STRIKE"], "STRIKE": ["S"], "DIR": ["UL"], "MENU": ["UL"],
                   "CENTER": ["DIV"]}
VENDOR_ELEMENTS = ["BGSOUND", "BLINK", "EMBED", "MARQUEE", "NOBR", "WBR"]
MAX_PARENTS = 6


def rule(kind, name):
    return OrderedDict([("kind", kind), ("name", name)])


def attr(name, type_):
    return OrderedDict([("name", name), ("type", type_)])


def tag(name, endTag, structural, dontInterpret, attributes, rules):
    return OrderedDict([("name", name), ("endTag", endTag), ("structural", structural),
                        ("dontInterpret", dontInterpret), ("attributes", attributes),
                        ("rules", rules)])


def special_entries(end_code):
    """"!DOCTYPE" and "?xml" exactly as the program adds them to a tag
    reference that lacks them, so that a load and save keeps the bytes."""
    return [tag("!DOCTYPE", end_code, 0, 0, [attr(a, "Caption") for a in ("dtd", "type", "uri")], []),
            tag("?xml", end_code, 0, 0,
                [attr(a, "Caption") for a in ("encoding", "standalone", "version")], [])]


class HTMLBuilder:
    def __init__(self, T, src, vs, html_data):
        d = os.path.join(src, "usr/share/sgml/html/dtd")
        loose = read(os.path.join(d, "4.01/loose.dtd"))
        self.loose = DTD(loose)
        self.strict = DTD(read(os.path.join(d, "4.01/strict.dtd")))
        self.frameset = DTD(read(os.path.join(d, "4.01/frameset.dtd")),
                            externals={"HTML4.dtd": loose})
        self.html32 = DTD(read(os.path.join(d, "html-3.2.dtd")))
        self.ie = DTD(read(os.path.join(d, "ie-3.0.dtd")))
        self.ns = DTD(read(os.path.join(d, "html-mcom.dtd")))
        # Attributes that HTML 2.0 or the HTML 3.0 draft already had are not
        # vendor extensions, although the vendor DTDs carry them.
        self.older = [DTD(read(os.path.join(d, "html.dtd"))), DTD(read(os.path.join(d, "html-3.dtd")))]
        self.T = T
        self.vs = vs
        self.html_data = {t["name"]: t for t in html_data["tags"]}
        self.enum_names = {}
        self.compat = []

    @staticmethod
    def norm(dtd):
        els = {k.upper(): v for k, v in dtd.elements.items()}
        atts = {}
        for k, v in dtd.attlists.items():
            atts.setdefault(k.upper(), [])
            have = {a["name"].lower() for a in atts[k.upper()]}
            atts[k.upper()] += [dict(a, name=a["name"].lower()) for a in v
                                if a["name"].lower() not in have]
        return els, atts

    def type_for(self, tagname, a):
        T = self.T
        n = a["name"]
        for key in ((tagname, n), ("*", n)):
            if key in HTML_ATTR_TYPES:
                return HTML_ATTR_TYPES[key]
        if n.startswith("on"):
            return "Script"
        if a["dv"] == "ENUM" and a["pe"] not in HTML_PE_TYPES:
            vals = a["values"]
            if a["pe"]:
                name = a["pe"]
            else:
                name = HTML_ENUM_NAMES.get(tuple(v.lower() for v in vals)) or camel(n)
            if T.has(name) and not T.same_list(name, vals):
                name = camel(tagname.lower()) + camel(n)
            if not T.has(name):
                name = T.list(name, vals, "Values of " + n if len(vals) > 1 else "Boolean attribute",
                              reuse=True)
            return name
        if a["pe"] in HTML_PE_TYPES:
            t = HTML_PE_TYPES[a["pe"]]
            if t in ("OLStyle", "ULStyle", "LIStyle") and not T.has(t):
                T.list("ULStyle", ["disc", "square", "circle"], "Bullet style")
                ol = [v["name"] + ("=" + clean(v["description"], 80) if v.get("description") else "")
                      for v in self.vs["lt"]]
                T.list("OLStyle", ol, "Numbering style", caseSensitive=1)
                T.union("LIStyle", [("bullet", "ULStyle"), ("numbering", "OLStyle")],
                        "Bullet or numbering style")
            return t
        return HTML_DV_TYPES.get(a["dv"], "Text")

    def build(self):
        T = self.T
        F_el, F_at = self.norm(self.frameset)
        L_el, L_at = self.norm(self.loose)
        S_el, S_at = self.norm(self.strict)
        H_el, _ = self.norm(self.html32)
        IE_el, IE_at = self.norm(self.ie)
        NS_el, NS_at = self.norm(self.ns)
        older_at = [self.norm(o)[1] for o in self.older]
        elements = list(L_el) + [e for e in F_el if e not in L_el]
        inline = set(re.findall(_NAME, self.loose.expand("%inline;")))

        def children(e, with_inclusions=True):
            out = set()
            srcs = (L_el, F_el) if e in L_el or e in F_el else (NS_el, IE_el)
            for src in srcs:
                if e in src:
                    out |= {c.upper() for c in src[e]["children"]}
                    if with_inclusions:
                        out |= {c.upper() for c in src[e]["incl"]}
            return out & set(all_tags)

        vendor = [e for e in VENDOR_ELEMENTS if e in IE_el or e in NS_el]
        all_tags = elements + vendor
        parents = {e: [p for p in all_tags if e in children(p)] for e in all_tags}
        tags = []
        for e in all_tags:
            dtd_el = F_el.get(e) or L_el.get(e) or NS_el.get(e) or IE_el.get(e)
            omit, content = dtd_el["omit"] or ("-", "-"), dtd_el["content"]
            if content == "EMPTY":
                end = 2
            elif omit == ("O", "O"):
                end = 3
            elif omit[1] == "O":
                end = 1
            else:
                end = 0
            structural = int(any(c not in inline for c in children(e, False)))
            dont = int(content in ("CDATA", "RCDATA"))
            atts = list(F_at.get(e) or L_at.get(e) or [])
            names = {a["name"] for a in atts}
            if e in vendor:
                atts = list(NS_at.get(e) or IE_at.get(e) or [])
                names = {a["name"] for a in atts}
            extra = []
            for o in older_at:
                names |= {a["name"] for a in o.get(e, [])}
            for code, at in ((3, NS_at), (2, IE_at)):
                for a in at.get(e, []):
                    if a["name"] not in names and e not in vendor:
                        names.add(a["name"])
                        extra.append(a)
                        self.compat.append((e + "." + a["name"], code))
            attributes, rules = [], []
            for a in atts + extra:
                t = self.type_for(e, a)
                attributes.append(attr(a["name"], t))
            if e == "HTML" and "xmlns" in [x["name"] for x in self.html_data["html"]["attributes"]]:
                attributes.append(attr("xmlns", "URL"))
                self.compat.append(("HTML.xmlns", 6))
            ps = parents[e]
            if 0 < len(ps) <= MAX_PARENTS:
                rules += [rule(0, p) for p in ps]
            rules += [rule(1, q) for q in HTML_EQUIVALENT.get(e, [])]
            for a in atts + extra:
                key, n = (e, a["name"]), a["name"]
                t = self.type_for(e, a)
                if key in URL_BASE:
                    rules.append(rule(2, n))
                elif key in URL_LOADED or t in LOADED_URL_TYPES:
                    rules.append(rule(4, n))
                elif T.get(t)["class"] == "TURLType":
                    rules.append(rule(3, n))
                if a["default"] == "#REQUIRED":
                    rules.append(rule(5, n))
                if key in ANCHORS:
                    rules.append(rule(6, n))
            tags.append(tag(e, end, structural, dont, attributes, rules))
            # Compatibility of the tag itself.
            if e in vendor:
                self.compat.append((e, 3 if e in NS_el else 2))
            elif e not in S_el:
                self.compat.append((e, 5 if e in H_el else 4))
            elif e not in H_el:
                self.compat.append((e, 4))
        self.attribute_compat(S_el, S_at, F_at, L_at)
        tags += special_entries(2)
        self.compat.append(("?xml", 6))
        return OrderedDict([("file", "html"), ("tags", tags)])

    def attribute_compat(self, S_el, S_at, F_at, L_at):
        """Attributes that only the Transitional DTD has are deprecated: one
        general entry when most tags lose the attribute, with code 1 where
        the Strict DTD keeps it, otherwise one entry per tag."""
        loose_only, strict_has = OrderedDict(), OrderedDict()
        for e in S_el:
            strict_names = {a["name"] for a in S_at.get(e, [])}
            for a in (F_at.get(e) or L_at.get(e) or []):
                (strict_has if a["name"] in strict_names else loose_only) \
                    .setdefault(a["name"], []).append(e)
        for n, tags_ in loose_only.items():
            keep = strict_has.get(n, [])
            if len(tags_) > len(keep):
                self.compat.append(("." + n, 5))
                self.compat += [(e + "." + n, 1) for e in keep]
            else:
                self.compat += [(e + "." + n, 5) for e in tags_]


# --------------------------------------------------------------------------
# SSI (Apache mod_include)

SSI_PARAM_TYPES = {"var": "Identifier", "value": "Text", "errmsg": "Text", "echomsg": "Text",
                   "timefmt": "Caption", "sizefmt": "SSISizeFormat", "encoding": "SSIEncoding",
                   "decoding": "SSIEncoding", "cgi": "URL", "cmd": "Text", "file": "URL",
                   "virtual": "URL", "onerror": "URL", "expr": "Text"}


def build_ssi(T, src):
    t = read(os.path.join(src, "usr/share/doc/apache2-doc/manual/en/mod/mod_include.html"))
    sizefmt = re.search(r"<code>sizefmt</code></dt>(.*?)</dd>", t, re.S).group(1)
    T.list("SSISizeFormat", re.findall(r"<code>([a-z]+)</code>", sizefmt), "Format of file sizes")
    enc = re.search(r'id="element\.echo".*?<code>decoding</code></dt>(.*?)</dd>', t, re.S).group(1)
    T.list("SSIEncoding", re.findall(r"(?:set\s+to|default\s+is)\s+<code>([a-z0-9]+)</code>", enc),
           "Encoding of a value")
    commands = []
    for m in re.finditer(r'<h3 id="element\.([a-z]+)">', t):
        name = m.group(1)
        end = t.find("<h3 id=", m.end())
        section = t[m.end():end if end > 0 else len(t)]
        nxt = section.find("<h2")
        if nxt > 0:
            section = section[:nxt]
        params = []
        for p in re.findall(r"<dt><code>(?:<a [^>]*>)?([a-z]+)(?:</a>)?</code>", section):
            if p not in [x["name"] for x in params]:
                params.append(attr(p, SSI_PARAM_TYPES.get(p, "Text")))
        if name in ("fsize", "flastmod") and not params:
            params = [attr("file", "URL"), attr("virtual", "URL")]
        commands.append(OrderedDict([("name", "#" + name), ("parameters", params)]))
    for m in re.finditer(r"&lt;!--#(if|elif|else|endif)( expr)?", t):
        n = "#" + m.group(1)
        if n not in [c["name"] for c in commands]:
            commands.append(OrderedDict([("name", n), ("parameters",
                                          [attr("expr", "Text")] if m.group(2) else [])]))
    return OrderedDict([("file", "ssi"), ("commands", commands)])


# --------------------------------------------------------------------------
# Operators (JavaScript, PHP, ASP)

def operand(name, type_, optional=0, prefix="", suffix="", description=""):
    return OrderedDict([("name", name), ("type", type_), ("optional", optional),
                        ("prefix", prefix if optional else ""),
                        ("suffix", suffix if optional else ""),
                        ("description", clean(description))])


def operator(name, description, template, operands):
    return OrderedDict([("name", name), ("description", clean(description)),
                        ("template", template), ("operands", operands)])


def call_template(head, operands):
    parts, first = [], True
    for o in operands:
        if o["optional"]:
            parts.append("{%" + o["name"] + "}")
        else:
            parts.append(("" if first else ", ") + "{%" + o["name"] + "}")
        first = False
    return head + "(" + "".join(parts) + ")"


def split_params(s):
    out, depth, cur = [], 0, ""
    for c in s:
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        if c == "," and depth == 0:
            out.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        out.append(cur.strip())
    return out


TS_TYPES = {"number": "Number", "string": "Text", "boolean": "Boolean", "any": "Any"}

# Interfaces of lib.es5.d.ts: folder, receiver operand (None: called on the
# global object), and the object expression of a static interface.
JS_INTERFACES = [("Math", None, "Math"), ("JSON", None, "JSON"), ("ObjectConstructor", None, "Object"),
                 ("NumberConstructor", None, "Number"), ("DateConstructor", None, "Date"),
                 ("ArrayConstructor", None, "Array"), ("StringConstructor", None, "String"),
                 ("String", "string", None), ("Number", "number", None), ("Date", "date", None),
                 ("Array<T>", "array", None), ("RegExp", "regexp", None),
                 ("Function", "func", None), ("Object", "object", None)]


def js_doc(doc):
    lines = [re.sub(r"^\s*\*\s?", "", l) for l in doc.strip("/*").splitlines()]
    text, params, cur = [], {}, None
    for l in lines:
        m = re.match(r"@param\s+(\w+)\s*(.*)", l)
        if m:
            cur = m.group(1)
            params[cur] = m.group(2)
        elif l.startswith("@"):
            cur = "@"
        elif cur and cur != "@":
            params[cur] += " " + l
        elif not cur:
            text.append(l)
    return " ".join(text).strip(), params


def ts_members(body):
    """(documentation comment, member text) of an interface body: members end
    at a semicolon outside brackets."""
    out, i, n, doc = [], 0, len(body), ""
    while i < n:
        if body.startswith("/**", i):
            j = body.index("*/", i) + 2
            doc, i = body[i:j], j
        elif body.startswith("//", i):
            i = body.find("\n", i) + 1 or n
        elif body[i].isspace():
            i += 1
        else:
            depth, j = 0, i
            while j < n and not (body[j] == ";" and depth == 0):
                if body[j] in "([{":
                    depth += 1
                elif body[j] in ")]}":
                    depth -= 1
                j += 1
            out.append((doc, body[i:j].strip()))
            doc, i = "", j + 1
    return out


def ts_type(t):
    t = t.strip()
    if t.endswith("[]") or t.startswith("Array<") or t.startswith("readonly "):
        return "Any"
    if "=>" in t:
        return "Script"
    parts = [p.strip() for p in t.split("|")]
    mapped = {TS_TYPES.get(p, "Any") for p in parts if p not in ("undefined", "null")}
    return mapped.pop() if len(mapped) == 1 else "Any"


def build_javascript(T, ts_lib):
    t = read(os.path.join(ts_lib, "lib.es5.d.ts"))
    ops, seen = [], set()

    def add(folder, name, desc, template, operands):
        full = folder + "\\" + name
        if full not in seen:
            seen.add(full)
            ops.append(operator(full, desc, template, operands))

    def operands_of(params, pdocs):
        out = []
        for i, p in enumerate(split_params(params)):
            m = re.match(r"(\.\.\.)?(\w+)(\?)?\s*:\s*(.*)$", p, re.S)
            if not m or m.group(2) == "this":
                continue
            rest, name, opt, ty = m.groups()
            optional = 1 if (opt or rest) else 0
            out.append(operand(name, ts_type(ty), optional, ", " if i else "", "",
                               pdocs.get(name, "")))
        return out

    for iface, receiver, static in JS_INTERFACES:
        m = re.search(r"^interface " + re.escape(iface) + r" (?:extends [^{]*)?\{\n(.*?)^\}", t,
                      re.S | re.M)
        folder = iface.split("<")[0].replace("Constructor", "")
        body = m.group(1)
        for doc, text in ts_members(body):
            mm = re.match(r"(?:readonly\s+)?(\w+)\??\s*(<[^(]*?>)?\s*(\(.*\))?\s*:", text, re.S)
            if not mm:
                continue
            name, _, params = mm.groups()
            if params is not None:
                params = params[:_group_end(params, 0) + 1]
            if name in ("prototype", "constructor", "new") or name.startswith("__"):
                continue
            desc, pdocs = js_doc(doc or "")
            if params is None:
                head = (static or "{%" + receiver + "}") + "." + name
                ops_ = [] if static else [operand(receiver, "Any", description="The " + folder + " object")]
                add(folder, name, first_sentence(desc), head, ops_)
                continue
            params = params[1:-1]
            operands = operands_of(params, pdocs)
            if static:
                template = call_template(static + "." + name, operands)
            else:
                template = "{%" + receiver + "}." + call_template(name, operands)
                operands.insert(0, operand(receiver, "Any", description="The " + folder + " object"))
                if receiver in [o["name"] for o in operands[1:]]:
                    continue
            add(folder, name, first_sentence(desc), template, operands)
    for mm in re.finditer(r"(/\*\*(?:(?!\*/).)*\*/)\s*declare function (\w+)\((.*?)\)\s*:\s*([^;]+);",
                          t, re.S):
        doc, name, params, _ = mm.groups()
        desc, pdocs = js_doc(doc)
        operands = operands_of(params, pdocs)
        add("Global", name, first_sentence(desc), call_template(name, operands), operands)
    return OrderedDict([("file", "javascript"), ("operators", ops)])


PHP_DUMP = r'''
$out = [];
foreach (["standard", "date", "pcre", "json"] as $ext) {
  foreach ((new ReflectionExtension($ext))->getFunctions() as $f) {
    if ($f->isDeprecated()) continue;
    $ps = [];
    foreach ($f->getParameters() as $p) {
      $d = null;
      if ($p->isDefaultValueAvailable()) {
        try { $d = $p->isDefaultValueConstant() ? $p->getDefaultValueConstantName()
                                                 : var_export($p->getDefaultValue(), true); }
        catch (Throwable $e) { $d = null; }
      }
      $ps[] = ["name" => $p->getName(), "type" => (string)$p->getType(),
               "optional" => $p->isOptional(), "variadic" => $p->isVariadic(),
               "byref" => $p->isPassedByReference(), "default" => $d];
    }
    $out[] = ["ext" => $ext, "name" => $f->getName(), "return" => (string)$f->getReturnType(),
              "params" => $ps];
  }
}
echo json_encode($out);
'''
PHP_TYPES = {"int": "Integer", "float": "Number", "string": "Text", "bool": "Boolean",
             "array": "Any", "callable": "Script", "mixed": "Any"}
PHP_FOLDERS = {"standard": "Standard", "date": "Date", "pcre": "PCRE", "json": "JSON"}
PHP_MAX_PARAMS = 4


def php_signature(f):
    parts = []
    for p in f["params"]:
        s = (p["type"] + " " if p["type"] else "") + ("&" if p["byref"] else "") + \
            ("..." if p["variadic"] else "") + "$" + p["name"]
        if p["default"] is not None:
            s += " = " + p["default"]
        parts.append(s)
    sig = f["name"] + "(" + ", ".join(parts) + ")" + (": " + f["return"] if f["return"] else "")
    return sig


def build_php(T, php):
    data = json.loads(subprocess.run([php, "-n", "-r", PHP_DUMP], check=True,
                                     capture_output=True, text=True).stdout)
    ops = []
    for f in data:
        # Functions of the string and array families and every function of
        # the smaller extensions; the rest of "standard" (files, streams,
        # network, process control) stays out of the sample.
        if f["ext"] == "standard" and not re.match(
                r"(?!stream)(str|substr|array_|html|url|base64_|md5|sha1|crc32|number_format|sprintf|printf"
                r"|implode|explode|trim|ltrim|rtrim|nl2br|ucfirst|ucwords|lcfirst|wordwrap|sort"
                r"|rsort|usort|ksort|krsort|asort|arsort|in_array|count|range|abs|ceil|floor"
                r"|round|max|min|pow|sqrt|intval|floatval|boolval|strval|is_|gettype|var_)", f["name"]):
            continue
        if len(f["params"]) > PHP_MAX_PARAMS and f["ext"] == "standard":
            continue
        operands = []
        for i, p in enumerate(f["params"]):
            ty = p["type"].lstrip("?")
            tname = "Identifier" if p["byref"] else PHP_TYPES.get(ty, "Any")
            d = (p["type"] + (", passed by reference" if p["byref"] else "")
                 + (", default " + p["default"] if p["default"] is not None else ""))
            operands.append(operand(p["name"], tname, 1 if p["optional"] else 0,
                                    ", " if i else "", "", d.strip(", ")))
        folder = PHP_FOLDERS[f["ext"]]
        ops.append(operator(folder + "\\" + f["name"], php_signature(f),
                            call_template(f["name"], operands), operands))
    return OrderedDict([("file", "php"), ("operators", ops)])


# ASP @-directives of Active Server Pages (LANGUAGE, ENABLESESSIONSTATE,
# CODEPAGE, LCID, TRANSACTION) with the values the ASP documentation lists.
ASP_DIRECTIVES = [("LANGUAGE", "ASPLanguage"), ("ENABLESESSIONSTATE", "Boolean"),
                  ("CODEPAGE", "CodePage"), ("LCID", "Locale"), ("TRANSACTION", "ASPTransaction")]


ASP_OPERAND_TYPES = {"name": "Caption", "key": "Caption", "string": "Text", "url": "URL",
                     "file": "URL", "filename": "URL", "uri": "URL", "include": "URL",
                     "setting": "Caption", "program_id": "Caption", "message": "Text",
                     "length": "Integer", "code": "Integer", "sess_id": "Caption",
                     "data": "Any", "value": "Any"}


def build_asp(T, src):
    T.list("ASPLanguage", ["VBScript", "JScript", "PerlScript"], "Script language of the page",
           listOnly=0)
    T.list("ASPTransaction", ["Required", "Requires_New", "Supported", "Not_Supported"],
           "Transaction behaviour of the page")
    t = read(os.path.join(src, "usr/share/doc/libapache-asp-perl/html/objects.html"), "latin-1")
    ops, seen = [], set()
    # Each entry is a heading "$Object->Method(args)" or "$Object->{Property}"
    # followed by its description.
    heads = list(re.finditer(r"<a name=%24[^>]*></a>\s*<font[^>]*><font class=title[^>]*><b>(.*?)</b>",
                             t, re.S))
    for i, m in enumerate(heads):
        head = htmlmod.unescape(re.sub(r"<[^>]+>", "", m.group(1))).strip()
        end = heads[i + 1].start() if i + 1 < len(heads) else len(t)
        # The description up to its first code example, when that says enough.
        text = t[m.end():end]
        lead = htmlmod.unescape(re.sub(r"<[^>]+>", " ", re.sub(r"<pre>\s*</pre>", " ", text)
                                       .split("<pre>")[0]))
        body = htmlmod.unescape(re.sub(r"<[^>]+>", " ", re.sub(r"<pre>.*?</pre>", " ", text, flags=re.S)))
        if len(lead.strip()) >= 20:
            body = lead
        if body.strip().startswith("Not implemented"):
            body = ""
        mm = re.match(r"\$(\w+)->(?:\{(\w+)\}|(\w+)\(([^)]*)\))(.*)$", head)
        if not mm:
            continue
        obj, prop, meth, args, tail = mm.groups()
        name = obj + "\\" + (prop or meth)
        if name in seen:
            continue
        seen.add(name)
        desc = first_sentence(body)
        if prop:
            if "=" in tail:
                operands = [operand("value", "Any", description="New value")]
                template = obj + "." + prop + " = {%value}"
            else:
                operands, template = [], obj + "." + prop
        else:
            operands = []
            optional_from = args.find("[")
            for k, a in enumerate(re.findall(r"[\\$@%]*(\w+)", args)):
                if a in [o["name"] for o in operands]:
                    continue
                pos = args.find(a)
                opt = 1 if 0 <= optional_from < pos else 0
                operands.append(operand(a, ASP_OPERAND_TYPES.get(a, "Any"), opt, ", " if k else "", ""))
            template = call_template(obj + "." + meth, operands)
        ops.append(operator(name, desc, template, operands))
    directives = [attr(n, t_) for n, t_ in ASP_DIRECTIVES]
    return OrderedDict([("file", "asp"), ("directivesOnly", 0), ("directives", directives),
                        ("operators", ops)])


# --------------------------------------------------------------------------
# WML 1.1

# Attributes of each WML element (WML 1.1 DTD, WAP-191). Every name must be
# in the attribute table of the WML compiler; the values come from there.
WML_ELEMENT_ATTRS = OrderedDict([
    ("wml", ["xml:lang"]),
    ("card", ["title", "newcontext", "ordered", "onenterforward", "onenterbackward", "ontimer",
              "xml:lang"]),
    ("do", ["type", "label", "name", "optional", "xml:lang"]),
    ("onevent", ["type"]),
    ("head", []),
    ("template", ["onenterforward", "onenterbackward", "ontimer"]),
    ("access", ["domain", "path"]),
    ("meta", ["http-equiv", "name", "forua", "content", "scheme"]),
    ("go", ["href", "sendreferer", "method", "enctype", "accept-charset"]),
    ("prev", []), ("refresh", []), ("noop", []),
    ("postfield", ["name", "value"]),
    ("setvar", ["name", "value"]),
    ("select", ["title", "name", "value", "iname", "ivalue", "multiple", "tabindex", "xml:lang"]),
    ("optgroup", ["title", "xml:lang"]),
    ("option", ["value", "title", "onpick", "xml:lang"]),
    ("input", ["name", "type", "value", "format", "emptyok", "size", "maxlength", "tabindex",
               "title", "accesskey", "xml:lang"]),
    ("fieldset", ["title", "xml:lang"]),
    ("timer", ["name", "value"]),
    ("img", ["alt", "src", "localsrc", "vspace", "hspace", "align", "height", "width",
             "xml:lang"]),
    ("anchor", ["title", "accesskey", "xml:lang"]),
    ("a", ["href", "title", "accesskey", "xml:lang"]),
    ("table", ["title", "align", "columns", "xml:lang"]),
    ("tr", []), ("td", ["xml:lang"]),
    ("em", ["xml:lang"]), ("strong", ["xml:lang"]), ("b", ["xml:lang"]), ("i", ["xml:lang"]),
    ("u", ["xml:lang"]), ("big", ["xml:lang"]), ("small", ["xml:lang"]),
    ("p", ["align", "mode", "xml:lang"]),
    ("br", []),
])
WML_REQUIRED = {("do", "type"), ("onevent", "type"), ("meta", "content"), ("go", "href"),
                ("postfield", "name"), ("postfield", "value"), ("setvar", "name"),
                ("setvar", "value"), ("input", "name"), ("timer", "value"), ("img", "alt"),
                ("img", "src"), ("a", "href"), ("table", "columns")}
WML_EMPTY = {"access", "meta", "noop", "postfield", "setvar", "input", "timer", "img", "br"}
WML_PARENTS = {"card": ["wml"], "head": ["wml"], "template": ["wml"], "access": ["head"],
               "meta": ["head"], "onevent": ["card", "template", "option"],
               "postfield": ["go"], "setvar": ["go", "prev", "refresh"],
               "optgroup": ["select", "optgroup"], "option": ["select", "optgroup"],
               "tr": ["table"], "td": ["tr"], "go": ["do", "onevent", "anchor"],
               "prev": ["do", "onevent", "anchor"], "refresh": ["do", "onevent", "anchor"],
               "noop": ["do", "onevent"]}
WML_ATTR_TYPES = {"href": "URL", "src": "ImageURL", "localsrc": "Caption", "title": "Caption",
                  "label": "Caption", "alt": "Caption", "xml:lang": "Language",
                  "accept-charset": "Charsets", "http-equiv": "Caption", "content": "Text",
                  "scheme": "Caption", "domain": "Caption", "path": "Caption",
                  "name": "WMLVariable", "iname": "WMLVariable", "value": "Caption",
                  "ivalue": "Caption", "format": "Caption", "tabindex": "TabIndex",
                  "size": "Integer", "maxlength": "Integer", "columns": "Integer",
                  "vspace": "HTMLLength", "hspace": "HTMLLength", "height": "HTMLLength",
                  "width": "HTMLLength", "accesskey": "Character", "onenterforward": "URL",
                  "onenterbackward": "URL", "ontimer": "URL", "onpick": "URL",
                  "id": "WMLCardID", "class": "Caption"}


def build_wml(T, src):
    t = read(os.path.join(src, "usr/include/kannel/gw/wml_definitions.h"))
    elements = re.findall(r'\{ "([a-z]+)", 0x[0-9A-F]+ \}',
                          re.search(r"wml_elements\[\] = \{(.*?)\};", t, re.S).group(1))
    table = re.findall(r'\{ "([a-z:-]+)", (NULL|"[^"]*"), 0x[0-9A-F]+ \}',
                       re.search(r"wml_attributes\[\] = \{(.*?)\};", t, re.S).group(1))
    values = OrderedDict()
    for n, v in table:
        values.setdefault(n, [])
        if v != "NULL" and not v.endswith(('://', '=', '.')):
            values[n].append(v.strip('"'))
    assert list(WML_ELEMENT_ATTRS) == elements, "WML elements differ from the compiler's table"
    T.object("WMLCardID", "card", "Identifier of a card or element")
    T.ident("WMLVariable", "Name of a WML variable")
    tags = []
    for e, names in WML_ELEMENT_ATTRS.items():
        attrs, rules = [], [rule(0, p) for p in WML_PARENTS.get(e, [])]
        for n in names + ["id", "class"]:
            assert n in values, n
            vals = values[n]
            if vals and n not in WML_ATTR_TYPES:
                logical = int(set(vals) == {"true", "false"})
                tn = "WMLBoolean" if logical else "WML" + camel(n)
                if T.has(tn) and not T.same_list(tn, vals):
                    tn = "WML" + camel(e) + camel(n)
                ty = tn if T.has(tn) else T.list(tn, vals, "Values of " + n, caseSensitive=1,
                                                 logical=logical, reuse=True)
            else:
                ty = WML_ATTR_TYPES.get(n, "Caption")
            attrs.append(attr(n, ty))
            if n in ("href", "onenterforward", "onenterbackward", "ontimer", "onpick"):
                rules.append(rule(3, n))
            if (e, n) == ("img", "src"):
                rules.append(rule(4, n))
            if (e, n) in WML_REQUIRED:
                rules.append(rule(5, n))
            if (e, n) == ("card", "id"):
                rules.append(rule(6, n))
        tags.append(tag(e, 4 if e in WML_EMPTY else 0, int(e in ("wml", "card", "template", "table", "tr", "select")),
                        0, attrs, rules))
    tags += special_entries(4)
    return OrderedDict([("file", "wml"), ("tags", tags)])


# --------------------------------------------------------------------------
# XML: the SVG 1.0 DTD (presentation attributes and event handlers, which
# repeat on most elements, are left to the style sheet and script references)

SVG_SKIP = ("PresentationAttributes-", "graphicsElementEvents", "documentEvents",
            "animationEvents", "testAttrs")
SVG_PE_TYPES = {"Length": "SVGLength", "Coordinate": "SVGLength", "Lengths": "SVGLengths",
                "Coordinates": "SVGLengths", "Number": "Number", "Numbers": "SVGNumbers",
                "Integer": "Integer", "URI": "URL", "Color": "Color", "SVGColor": "Color",
                "Paint": "Color", "Boolean": "SVGBoolean", "ClassList": "ClassList",
                "StyleSheet": "Style", "Script": "Script", "Text": "Text",
                "ContentType": "ContentType", "LanguageCodes": "Languages",
                "LanguageCode": "Language", "MediaDesc": "MediaDesc", "ViewBoxSpec": "ViewBox",
                "Points": "Points", "PathData": "PathData", "TransformList": "TransformList",
                "OpacityValue": "Number", "Angle": "Angle", "ClockValue": "Caption",
                "Character": "Character", "FontFamilyValue": "FontFamilies",
                "FontSizeValue": "SVGLength", "NumberOrPercentage": "Number"}


def build_xml(T, src):
    dtd = DTD(read(os.path.join(src, "usr/share/xml/svg/svg10.dtd")), skip_groups=SVG_SKIP)
    T.numeric("SVGLength", ("", "em", "ex", "px", "pt", "pc", "cm", "mm", "in", "%"),
              description="SVG length or coordinate")
    T.array("SVGLengths", "SVGLength", " ", description="List of lengths")
    T.array("SVGNumbers", "Number", " ", description="List of numbers")
    T.list("SVGBoolean", ["true", "false"], "Logical value", caseSensitive=1, logical=1)
    T.record("ViewBox", [("min-x", "Number"), ("min-y", "Number"), ("width", "Number"),
                         ("height", "Number")], "Rectangle of user space")
    T.text("PathData", -1, description="Path commands")
    T.text("TransformList", -1, description="List of transformations")
    tags = []
    for e, info in dtd.elements.items():
        attrs = []
        parents = [p for p, i in dtd.elements.items() if e in i["children"]]
        rules = [rule(0, p) for p in parents] if len(parents) <= MAX_PARENTS else []
        for a in dtd.attlists.get(e, []):
            n = a["name"]
            if a["dv"] == "ENUM":
                tn = "SVG" + camel(n)
                if T.has(tn) and not T.same_list(tn, a["values"]):
                    tn = "SVG" + camel(e) + camel(n)
                ty = tn if T.has(tn) else T.list(tn, a["values"], "Values of " + n, caseSensitive=1,
                                                 reuse=True)
            elif n == "id":
                ty = "ID"
            elif a["pe"] in SVG_PE_TYPES:
                ty = SVG_PE_TYPES[a["pe"]]
            else:
                ty = {"NMTOKEN": "Identifier", "NMTOKENS": "Caption", "ID": "ID",
                      "IDREF": "IDRef"}.get(a["dv"], "Caption")
            attrs.append(attr(n, ty))
            if n == "xml:base":
                rules.append(rule(2, n))
            elif n == "xlink:href" and e in ("image", "script", "use", "feImage", "font-face-uri",
                                             "color-profile"):
                rules.append(rule(4, n))
            elif ty == "URL":
                rules.append(rule(3, n))
            if a["default"] == "#REQUIRED":
                rules.append(rule(5, n))
        content = info["content"]
        end = 4 if content == "EMPTY" else 0
        structural = int(bool(info["children"]) and "#PCDATA" not in content)
        tags.append(tag(e, end, structural, int(e in ("script", "style")), attrs, rules))
    tags += special_entries(4)
    return OrderedDict([("file", "xml"), ("tags", tags)])


# --------------------------------------------------------------------------
# Compatibility

def build_compat(entries):
    seen, out = set(), []
    for key, code in entries:
        k = fold(key)
        if k not in seen:
            seen.add(k)
            out.append((key, code))
    out.sort(key=lambda e: fold(e[0]))
    return OrderedDict([("file", "compat"), ("entries", [OrderedDict([("key", k), ("code", c)])
                                                         for k, c in out])])


# --------------------------------------------------------------------------
# Validation of the text form: layouts, value ranges, texts, type names and
# the order of the types file.

CLASS_KEYS = {
    "TArrayType": ["minCount", "maxCount", "separator", "allowDuplicates", "groupSize", "elementType"],
    "TColorType": [], "TType": [], "TFontType": [], "TStyleType": [], "TIdentType": [],
    "TCombinedType": ["members", "showAsSubproperties", "separator", "defaultType"],
    "TUnionType": ["members", "showAsSubproperties", "separator", "defaultType"],
    "TRecordType": ["members", "showAsSubproperties", "separator", "defaultType"],
    "TFunctionType": ["functionName", "freeParameters", "parameters"],
    "TListType": ["listOnly", "systemList", "caseSensitive", "logical", "values"],
    "TNumericType": ["minValue", "maxValue", "integerOnly", "units"],
    "TObjectRefType": ["listName", "prefix", "selfReference"],
    "TObjectType": ["listName"],
    "TTextType": ["format", "maxLength"],
    "TURLType": ["format", "maxLength", "filterPreset", "filter", "filterIndex", "defaultExtension"],
    "TDateTimeType": ["format", "dateFormat", "timeFormat"],
}
BYTE_KEYS = {"hasEditor", "allowDuplicates", "groupSize", "showAsSubproperties", "freeParameters",
             "listOnly", "systemList", "caseSensitive", "logical", "integerOnly", "selfReference",
             "filterPreset", "endTag", "structural", "dontInterpret", "kind", "optional", "code",
             "directivesOnly"}
INT32_KEYS = {"minValue", "maxValue", "format", "maxLength", "filterIndex"}
INT16_KEYS = {"minCount", "maxCount"}
LAYOUT_KEYS = {
    "types": ["file", "types"], "html": ["file", "tags"], "wml": ["file", "tags"],
    "xml": ["file", "tags"], "css": ["file", "properties", "rules"], "ssi": ["file", "commands"],
    "javascript": ["file", "operators"], "php": ["file", "operators"],
    "asp": ["file", "directivesOnly", "directives", "operators"], "compat": ["file", "entries"],
}
RECORD_KEYS = {
    "tags": ["name", "endTag", "structural", "dontInterpret", "attributes", "rules"],
    "attributes": ["name", "type"], "rules": ["kind", "name"], "members": ["name", "type"],
    "parameters": ["name", "type"], "descriptors": ["name", "type"], "directives": ["name", "type"],
    "properties": ["name", "type", "tags", "subProperties"],
    "commands": ["name", "parameters"],
    "operators": ["name", "description", "template", "operands"],
    "operands": ["name", "type", "optional", "prefix", "suffix", "description"],
    "entries": ["key", "code"],
}


class Invalid(Exception):
    pass


def check_values(node, path, errors, parent_key=None):
    if isinstance(node, dict):
        for k, v in node.items():
            p = path + "." + k
            if k in BYTE_KEYS:
                if not (type(v) is int and 0 <= v <= 255):
                    errors.append(p + ": byte expected")
            elif k in INT32_KEYS and not isinstance(v, str):
                if not (type(v) is int and MIN_INT <= v <= MAX_INT):
                    errors.append(p + ": 32-bit integer expected")
            elif k in INT16_KEYS:
                if not (type(v) is int and -32768 <= v <= 32767):
                    errors.append(p + ": 16-bit integer expected")
            elif k == "separator":
                if not (isinstance(v, str) and len(v) == 1 and _encodable(v)):
                    errors.append(p + ": one windows-1252 character expected")
            else:
                check_values(v, p, errors, k)
    elif isinstance(node, list):
        for i, v in enumerate(node):
            check_values(v, "%s[%d]" % (path, i), errors, parent_key)
    elif isinstance(node, str):
        if not cp1252_ok(node):
            errors.append(path + ": not a short windows-1252 text")
    elif node is not None and parent_key != "file":
        errors.append(path + ": unexpected value " + repr(node))


def check_keys(node, path, errors, key=None):
    if isinstance(node, list):
        for i, v in enumerate(node):
            check_keys(v, "%s[%d]" % (path, i), errors, key)
        return
    if key == "types":
        want = ["class", "name", "description", "hasEditor"] + CLASS_KEYS.get(node.get("class"), [])
        if node.get("class") == "TListType" and node.get("systemList"):
            want.remove("values")
        if node.get("class") == "TURLType" and node.get("filterPreset"):
            want = want[:-3]
    elif key is None:
        want = LAYOUT_KEYS.get(node.get("file"))
        if node.get("file") == "css":
            key = "css"
    elif key == "cssrules":
        want = ["name", "descriptors"]
    else:
        want = RECORD_KEYS.get(key)
    if want is None or list(node) != want:
        errors.append("%s: keys %s, expected %s" % (path, list(node), want))
    for k, v in node.items():
        if isinstance(v, list) and v and isinstance(v[0], dict):
            check_keys(v, path + "." + k, errors, "cssrules" if (key, k) == ("css", "rules") else k)


def check_types(doc, errors):
    recs = doc["types"]
    names = {}
    used_classes = set()
    for i, r in enumerate(recs):
        p = "types[%d]" % i
        low = r["name"].lower()
        if low in names:
            errors.append(p + ": duplicate type name " + r["name"])
        for ref in type_refs(r):
            if ref.lower() not in names or recs[names[ref.lower()]]["name"] != ref:
                errors.append(p + ": " + r["name"] + " refers to " + ref + " before it is defined")
        if r["class"] in ("TUnionType", "TCombinedType", "TRecordType") and r["defaultType"]:
            d = r["defaultType"]
            if d.lower() not in names or recs[names[d.lower()]]["name"] != d:
                errors.append(p + ": default type " + d + " is not defined before")
        if r["class"] == "TArrayType" and r["hasEditor"] != 0:
            errors.append(p + ": array types are loaded without editor")
        names.setdefault(low, i)
        used_classes.add(r["class"])
        if r["class"] == "TListType" and r["systemList"] == 0:
            key = (lambda v: v) if r["caseSensitive"] else (lambda v: v.lower())
            vals = [key(v.split("=", 1)[0]) for v in r["values"]]
            if len(vals) != len(set(vals)):
                errors.append(p + ": duplicate values")
    if save_order(recs) != recs:
        errors.append("types: the record order is not the one a save would write")
    missing = set(CLASS_KEYS) - used_classes
    if missing:
        errors.append("types: classes not used: " + ", ".join(sorted(missing)))
    return {r["name"] for r in recs}


def type_names_used(doc):
    out = []
    def walk(node, path):
        if isinstance(node, dict):
            for k, v in node.items():
                if k == "type" and isinstance(v, str):
                    out.append((path + "." + k, v))
                else:
                    walk(v, path + "." + k)
        elif isinstance(node, list):
            for i, v in enumerate(node):
                walk(v, "%s[%d]" % (path, i))
    walk(doc, "")
    return out


def check_reference(doc, type_names, errors):
    kind = doc["file"]
    for path, t in type_names_used(doc):
        if t not in type_names:
            errors.append("%s%s: type %s is not in the types file" % (kind, path, t))
    if kind in ("html", "wml", "xml"):
        exact = kind != "html"
        names = [t["name"] for t in doc["tags"]]
        if len({n.lower() for n in names}) != len(names):
            errors.append(kind + ": duplicate tag names")
        want = special_entries(2 if kind == "html" else 4)
        for w in want:
            if w not in doc["tags"]:
                errors.append(kind + ": " + w["name"] + " missing or not as the program adds it")
        for i, t in enumerate(doc["tags"]):
            p = "%s.tags[%d]" % (kind, i)
            if (kind == "html" and t["endTag"] > 3) or (kind != "html" and t["endTag"] not in (0, 4)):
                errors.append(p + ": end-tag code")
            anames = [a["name"] for a in t["attributes"]]
            if len({a.lower() for a in anames}) != len(anames):
                errors.append(p + ": duplicate attributes")
            for r in t["rules"]:
                if r["kind"] > 6:
                    errors.append(p + ": rule kind")
                elif r["kind"] <= 1:
                    ok = r["name"] in names if exact else r["name"].lower() in {n.lower() for n in names}
                    if not ok:
                        errors.append(p + ": rule names unknown tag " + r["name"])
                elif r["name"] not in anames:
                    errors.append(p + ": rule names unknown attribute " + r["name"])
    elif kind == "css":
        names = [p["name"] for p in doc["properties"]]
        if [fold(n) for n in names] != sorted(fold(n) for n in names) or \
                len({fold(n) for n in names}) != len(names):
            errors.append("css: properties not in sorted order or not unique")
        order = []
        for p in doc["properties"]:
            for t in p["tags"]:
                if t not in order:
                    order.append(t)
            if p["tags"] != sorted(p["tags"], key=order.index):
                errors.append("css: tags of " + p["name"] + " not in the order of the tag style sets")
            for s in p["subProperties"]:
                if s not in names:
                    errors.append("css: unknown sub-property " + s)
    elif kind in ("javascript", "php", "asp"):
        ops = doc["operators"] or []
        names = [o["name"] for o in ops]
        if len({n.lower() for n in names}) != len(names):
            errors.append(kind + ": duplicate operator names")
        for i, o in enumerate(ops):
            onames = [x["name"] for x in o["operands"]]
            if len(set(onames)) != len(onames) or len(onames) > 65535:
                errors.append("%s.operators[%d]: operands of %s: %s" % (kind, i, o["name"], onames))
            for ph in re.findall(r"\{%([^}]*)\}", o["template"]):
                if ph not in onames:
                    errors.append("%s.operators[%d]: template names unknown operand %s" % (kind, i, ph))
    elif kind == "compat":
        keys = [fold(e["key"]) for e in doc["entries"]]
        if keys != sorted(set(keys)):
            errors.append("compat: keys not sorted or not unique")
        for e in doc["entries"]:
            if not 1 <= e["code"] <= 7:
                errors.append("compat: code of " + e["key"])
        if {"key": "?xml", "code": 6} not in doc["entries"]:
            errors.append("compat: ?xml with code 6 missing")


FILES = ["types", "html", "css", "ssi", "asp", "xml", "wml", "javascript", "php", "compat"]
# The editor looks for these two under the names its settings default to.
FILE_NAMES = {"html": "html40", "css": "css20"}


def file_name(name):
    return FILE_NAMES.get(name, name)


def validate(docs):
    errors = []
    for name, doc in docs.items():
        if doc.get("file") != name:
            errors.append(name + ": wrong \"file\"")
        check_keys(doc, name, errors)
        check_values(doc, name, errors)
    type_names = check_types(docs["types"], errors)
    for name, doc in docs.items():
        if name != "types":
            check_reference(doc, type_names, errors)
    return errors


def dump(doc):
    return json.dumps(doc, indent=2, ensure_ascii=False) + "\n"


NOTICE_HEAD = """The sample references in this folder are generated by
tools/samples/make_samples.py from the following public data. Versions used
for the files committed here:

"""
NOTICE_SOURCES = """
HTML 2.0, HTML 3.0 (draft), HTML 3.2, HTML 4.01 and SVG 1.0 document type
definitions (Debian package sgml-data): Copyright World Wide Web Consortium (Massachusetts Institute of
Technology, Institut National de Recherche en Informatique et en Automatique,
Keio University). W3C documents may be used under the W3C Document License;
see /usr/share/doc/sgml-data/copyright-w3o-documents.html in that package.
The Netscape (html-mcom.dtd) and Internet Explorer 3.0 (ie-3.0.dtd) DTDs of
the same package are used for their element and attribute names only.

CSS property and value descriptions, HTML value sets (npm package
@vscode/web-custom-data), under the MIT License:

    MIT License

    Copyright (c) Microsoft Corporation.

    Permission is hereby granted, free of charge, to any person obtaining a copy
    of this software and associated documentation files (the "Software"), to deal
    in the Software without restriction, including without limitation the rights
    to use, copy, modify, merge, publish, distribute, sublicense, and/or sell
    copies of the Software, and to permit persons to whom the Software is
    furnished to do so, subject to the following conditions:

    The above copyright notice and this permission notice shall be included in all
    copies or substantial portions of the Software.

    THE SOFTWARE IS PROVIDED "AS IS", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR
    IMPLIED, INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY,
    FITNESS FOR A PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE
    AUTHORS OR COPYRIGHT HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER
    LIABILITY, WHETHER IN AN ACTION OF CONTRACT, TORT OR OTHERWISE, ARISING FROM,
    OUT OF OR IN CONNECTION WITH THE SOFTWARE OR THE USE OR OTHER DEALINGS IN THE
    SOFTWARE

JavaScript built-ins and their descriptions (lib.es5.d.ts of the npm package
typescript): Copyright (c) Microsoft Corporation, Apache License 2.0.

PHP function signatures: reflection data of PHP itself (Debian package
php8.2-cli), Copyright (c) The PHP Group, PHP License 3.01.

SSI elements and parameters: the mod_include page of the Apache HTTP Server
manual (Debian package apache2-doc), Apache License 2.0.

ASP object methods and properties with the first sentence of their
descriptions: the Apache::ASP object reference (Debian package
libapache-asp-perl), Copyright (c) Josh Chamas, under the Artistic License or
the GNU General Public License, version 1 or later.

WML element, attribute and value names: the WML compiler tables of Kannel
(Debian package kannel-dev, gw/wml_definitions.h), Copyright (c) Kannel
Group, Kannel Software License 1.0.
"""


def generate(cache, out, php_binary=None):
    S = Sources(cache)
    sgml = S.deb("sgml-data")
    apache = S.deb("apache2-doc")
    kannel = S.deb("kannel-dev")
    aspdoc = S.deb("libapache-asp-perl")
    php = php_binary or os.path.join(S.deb("php8.2-cli"), "usr/bin/php8.2")
    vscode = S.npm("vscode-web-custom-data")
    ts = S.npm("typescript")
    html_data = json.load(open(os.path.join(vscode, "data/browsers.html-data.json"), encoding="utf-8"))
    css_data = json.load(open(os.path.join(vscode, "data/browsers.css-data.json"), encoding="utf-8"))
    vs = {v["name"]: v["values"] for v in html_data["valueSets"]}

    T = Types()
    build_base_types(T, vs)
    css, css_compat = build_css(T, css_data)
    H = HTMLBuilder(T, sgml, vs, html_data)
    html_doc = H.build()
    docs = OrderedDict()
    docs["html"] = html_doc
    docs["css"] = css
    docs["ssi"] = build_ssi(T, apache)
    docs["asp"] = build_asp(T, aspdoc)
    docs["xml"] = build_xml(T, sgml)
    docs["wml"] = build_wml(T, kannel)
    docs["javascript"] = build_javascript(T, os.path.join(ts, "lib"))
    docs["php"] = build_php(T, php)
    docs["compat"] = build_compat(H.compat + css_compat)
    docs["types"] = OrderedDict([("file", "types"), ("types", T.records())])
    docs = OrderedDict((k, docs[k]) for k in FILES)
    errors = validate(docs)
    if errors:
        for e in errors[:50]:
            print("make_samples: " + e, file=sys.stderr)
        raise SystemExit("make_samples: %d problems; nothing written" % len(errors))
    os.makedirs(out, exist_ok=True)
    for name, doc in docs.items():
        with open(os.path.join(out, file_name(name) + ".json"), "w", encoding="utf-8", newline="\n") as f:
            f.write(dump(doc))
    with open(os.path.join(out, "NOTICE"), "w", encoding="utf-8", newline="\n") as f:
        f.write(NOTICE_HEAD)
        for k, v in sorted(S.versions.items()):
            f.write("    %s %s\n" % (k, v))
        f.write(NOTICE_SOURCES)
    for name, doc in docs.items():
        print("%-10s %s" % (name, summary(doc)))


def summary(doc):
    for k in ("types", "tags", "properties", "commands", "operators", "entries"):
        if k in doc:
            return "%d %s" % (len(doc[k]), k)
    return ""


def check(out):
    docs = OrderedDict()
    for name in FILES:
        with open(os.path.join(out, file_name(name) + ".json"), encoding="utf-8") as f:
            text = f.read()
        docs[name] = json.loads(text, object_pairs_hook=OrderedDict)
        if dump(docs[name]) != text:
            print("make_samples: %s.json is not in the canonical text form" % name, file=sys.stderr)
            return 1
    errors = validate(docs)
    for e in errors:
        print("make_samples: " + e, file=sys.stderr)
    return 1 if errors else 0


def check_with_tool(out, tool):
    """Builds every file with marovane-ref, dumps it again and compares the
    text, then checks the binary files against the types file."""
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        refs = []
        for name in FILES:
            src, ref = os.path.join(out, file_name(name) + ".json"), os.path.join(tmp, file_name(name) + ".ref")
            subprocess.run([tool, "build", src, "-o", ref], check=True)
            text = subprocess.run([tool, "dump", ref], check=True, capture_output=True,
                                  text=True, encoding="utf-8").stdout
            if text != read(src):
                print("make_samples: dump(build(%s.json)) differs from the file" % name,
                      file=sys.stderr)
                return 1
            refs.append(ref)
        r = subprocess.run([tool, "check", "--types", os.path.join(tmp, "types.ref")] + refs)
        return r.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--cache", default=os.path.join(
        os.environ.get("XDG_CACHE_HOME", os.path.expanduser("~/.cache")), "marovane-samples"))
    ap.add_argument("--out", default=os.path.join(REPO, "data", "sample"))
    ap.add_argument("--php", help="PHP 8.2 interpreter to read function signatures from "
                    "(default: the one of the Debian package php8.2-cli, unpacked in the cache)")
    ap.add_argument("--check", action="store_true", help="only validate the files in --out")
    ap.add_argument("--tool", help="marovane-ref executable: also build, dump and check the files")
    a = ap.parse_args()
    if not a.check:
        generate(a.cache, a.out, a.php)
    rc = check(a.out)
    if rc == 0 and a.tool:
        rc = check_with_tool(a.out, a.tool)
    sys.exit(rc)


if __name__ == "__main__":
    main()
