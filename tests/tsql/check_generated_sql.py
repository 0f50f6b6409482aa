#!/usr/bin/python3
"""Parses every SQL file that the program generates, for ordinary and hostile names, with
sqlfluff's T-SQL parser, and shows that broken copies of those files fail the same check.

A file passes when it parses without an unparsable section, holds no "$(" (the query tool would
replace it by one of its variables, even inside quotes), and has the same parse tree as the file
generated for an ordinary name, with every identifier and literal holding the same value once the
names are put in. So a name can neither break the SQL nor change what it does. Statements built
as text (EXEC ('...' + @variable ...), and the text that sp_executesql runs) are put together
with a sample data folder for the variable and checked the same way.

Usage: check_generated_sql.py WRITE_GENERATED_SQL
"""

import configparser
import itertools
import os
import re
import subprocess
import sys
import tempfile
import time

import tsql2008
from sqlfluff.core.errors import SQLParseError
from sqlfluff.core.parser import Lexer, Parser, RegexLexer, UnlexableSegment

HERE = os.path.dirname(os.path.abspath(__file__))
SHIPPED_SETTINGS = os.path.join(HERE, "..", "..", "resources", "completar-instalacion.ini")

# The logins whose passwords come from the settings file.
PASSWORD_KEYS = ("Ehyvbkprlmtje", "SUPERVISOR KORVANE MC", "Vuvuduza")

# (what, database name or None for the default set, passwords that replace the shipped ones)
RUNS = [
    ("default set", None, {}),
    ("named set", "Empresa1", {}),
    ("apostrophe", "O'Brien", {}),
    ("closing bracket", "Emp]1", {}),
    ("opening bracket", "Emp[1", {}),
    ("blanks", "Mi Empresa", {}),
    ("reserved word", "SELECT", {}),
    ("leading digit", "1Empresa", {}),
    ("accented letter ó", "Gestión", {}),
    ("accented letter ñ", "Año", {}),
    ("dollar inside", "Emp$1", {}),
    ("dollar first", "$Emp", {}),
    ("hash inside", "Emp#1", {}),
    ("hash first", "#Emp", {}),
    ("SQL in a literal", "x';DROP LOGIN sa;--", {}),
    ("SQL in brackets", "a]];SELECT 1;--", {}),
    (
        "passwords with ' and ]",
        "Empresa1",
        {"Ehyvbkprlmtje": "7'", "SUPERVISOR KORVANE MC": "ZE]BU'@", "Vuvuduza": "0116]'35"},
    ),
]

# The reference run: an ordinary name and passwords that stand out, replaced by each run's own.
REFERENCE_DATABASE = "Empresa1"
REFERENCE_PASSWORDS = {key: "CLAVE_%d_REF" % i for i, key in enumerate(PASSWORD_KEYS)}
DEFAULT_SET_DATABASE = "RAZEVOVUZAZ"

# (fault, the run whose files are broken, the text as the program writes it, the faulty text)
BROKEN = [
    ("an undoubled '", "apostrophe", "O''Brien", "O'Brien"),
    ("an undoubled ]", "closing bracket", "Emp]]1", "Emp]1"),
    # These two still parse: the comparison with an ordinary name's parse tree catches them.
    ("an undoubled ' before SQL", "SQL in a literal", "x'';DROP", "x';DROP"),
    ("an undoubled ] before SQL", "SQL in brackets", "a]]]];", "a]];"),
    ("a bare Mi Empresa", "blanks", "[Mi Empresa]", "Mi Empresa"),
    ("a bare reserved word", "reserved word", "[SELECT]", "SELECT"),
    ("a $( sequence", "named set", "Empresa1", "Empresa$(1)"),
]

STORED_SCRIPT = (
    "-- Script guardado\r\n"
    "CREATE TABLE Clientes (Id INT PRIMARY KEY, Nombre NVARCHAR(50));\r\n"
)

# The variable that the create-database scripts fill from the server.
SAMPLE_VARIABLES = {"@DEFAULTPATH": r"C:\Archivos de programa\Microsoft SQL Server\MSSQL\DATA"}

SKIPPED = {"whitespace", "newline", "inline_comment", "block_comment", "end_of_file"}

CONFIG = tsql2008.config()
# One character at a time, so that text the lexer cannot take (an unclosed quote) is reported
# where it stands.
LEXER = Lexer(config=CONFIG, last_resort_lexer=RegexLexer("unlexable", r".", UnlexableSegment))
PARSER = Parser(config=CONFIG)


class SqlFault(Exception):
    pass


def literal_value(raw):
    """The text of '...' or N'...'."""
    prefix = "N" if raw[0] in "Nn" else ""
    return prefix, raw[len(prefix) + 1 : -1].replace("''", "'")


def identifier_value(raw):
    if raw.startswith("["):
        return raw[1:-1].replace("]]", "]")
    if raw.startswith('"'):
        return raw[1:-1].replace('""', '"')
    return raw


_parsed = {}


def parse(text):
    """The parse tree; throws SqlFault for text that does not lex or parse."""
    if text not in _parsed:
        _parsed[text] = parse_afresh(text)
    if isinstance(_parsed[text], SqlFault):
        raise _parsed[text]
    return _parsed[text]


def parse_afresh(text):
    tokens, errors = LEXER.lex(text)
    if errors:
        return SqlFault("cannot lex from line %d: %r" % (errors[0].line_no, errors[0].desc()))
    try:
        tree = PARSER.parse(tokens)
    except SQLParseError as error:
        return SqlFault("cannot parse from line %d: %s" % (error.line_no, error.desc()))
    bad = next(tree.recursive_crawl("unparsable"), None)
    if bad is not None:
        line = bad.pos_marker.working_line_no
        return SqlFault("unparsable from line %d: %r" % (line, bad.raw[:60]))
    return tree


def built_text(elements):
    """The text that a concatenation of literals and variables gives."""
    parts = []
    for element in elements:
        if element.is_type("quoted_literal"):
            parts.append(literal_value(element.raw)[1])
        elif element.is_type("parameter") and element.raw.upper() in SAMPLE_VARIABLES:
            parts.append(SAMPLE_VARIABLES[element.raw.upper()])
        elif not element.is_type("binary_operator"):
            raise SqlFault("text built from %s %r" % (element.get_type(), element.raw))
    return "".join(parts)


def leaves(segment):
    return [s for s in segment.raw_segments if not s.is_meta and not s.is_type(*SKIPPED)]


def dynamic_statements(tree):
    """The parts of every text that the script runs as a statement: EXEC ( ... ), and the
    variable that sp_executesql runs."""
    assigned = {}
    for statement in tree.recursive_crawl("set_segment"):
        elements = [e for e in leaves(statement) if not e.is_type("statement_terminator")]
        if len(elements) > 3 and elements[1].is_type("parameter") and elements[2].raw == "=":
            assigned[elements[1].raw.upper()] = elements[3:]
    for statement in tree.recursive_crawl("execute_string_statement"):
        bracket = next(statement.recursive_crawl("bracketed"))
        yield leaves(bracket)[1:-1]
    for statement in tree.recursive_crawl("execute_script_statement"):
        elements = leaves(statement)
        if elements[1].raw.lower() == "sp_executesql":
            if elements[2].raw.upper() not in assigned:
                raise SqlFault("sp_executesql runs %s, which no SET gives" % elements[2].raw)
            yield assigned[elements[2].raw.upper()]


def signature(text):
    """The parse tree as a list: segment types, keywords, and the values of identifiers and
    literals. A statement built as text follows the statement that runs it, with its own parse
    tree in place of the values of the literals it is built from."""
    if "$(" in text:
        raise SqlFault('holds "$(", which the query tool replaces by one of its variables')
    tree = parse(text)
    dynamic = list(dynamic_statements(tree))
    code_parts = {id(element) for parts in dynamic for element in parts}
    items = []

    def walk(segment):
        if segment.is_meta or segment.is_type(*SKIPPED):
            return
        if not segment.is_raw():
            items.append(("(", segment.get_type()))
            for child in segment.segments:
                walk(child)
            items.append((")",))
        elif id(segment) in code_parts:
            items.append(("part of a statement", segment.get_type()))
        elif segment.is_type("naked_identifier", "quoted_identifier"):
            items.append(("identifier", identifier_value(segment.raw)))
        elif segment.is_type("quoted_literal"):
            items.append(("literal",) + literal_value(segment.raw))
        else:
            items.append((segment.get_type(), segment.raw.upper()))

    walk(tree)
    for parts in dynamic:
        items.append(("(", "statement built as text"))
        items.extend(signature(built_text(parts)))
        items.append((")",))
    return items


def put_in(items, values):
    """The reference signature with the reference values replaced by a run's own."""
    pattern = re.compile("|".join(re.escape(k) for k in values))
    return [
        item[:-1] + (pattern.sub(lambda m: values[m.group(0)], item[-1]),)
        if item[0] in ("identifier", "literal")
        else item
        for item in items
    ]


def check(text, expected):
    """Throws SqlFault unless the text parses into the expected signature."""
    pairs = itertools.zip_longest(signature(text), expected, fillvalue="the end")
    for got, wanted in pairs:
        if got != wanted:
            raise SqlFault(
                "parse tree differs from an ordinary name's: %r where %r belongs" % (got, wanted)
            )


def read_ansi(path):
    with open(path, "rb") as f:
        return f.read().decode("cp1252")


class Generator:
    """Runs the program's own script writers for one name into a folder of its own."""

    def __init__(self, tool, work):
        self.tool = tool
        self.work = work
        self.runs = 0
        parser = configparser.ConfigParser(interpolation=None, comment_prefixes=(";", "#"))
        parser.optionxform = str
        parser.read(SHIPPED_SETTINGS, encoding="cp1252")
        self.shipped = dict(parser["Claves"])
        self.stored_script = os.path.join(work, "stored.sql")
        with open(self.stored_script, "w", encoding="cp1252", newline="") as f:
            f.write(STORED_SCRIPT)

    def passwords(self, replaced):
        return {key: replaced.get(key, self.shipped[key]) for key in PASSWORD_KEYS}

    def files(self, database, passwords):
        """{file name: text} of every SQL file that the run writes."""
        self.runs += 1
        folder = os.path.join(self.work, "run%d" % self.runs)
        os.mkdir(folder)
        settings = os.path.join(folder, "settings.ini")
        with open(settings, "w", encoding="cp1252") as f:
            f.write("[Claves]\nsa=%s\n" % self.shipped["sa"])
            f.writelines("%s=%s\n" % item for item in passwords.items())
        output = os.path.join(folder, "sql")
        os.mkdir(output)
        arguments = [self.tool, output, settings, self.stored_script]
        subprocess.run(arguments + ([database] if database else []), check=True)
        return {name: read_ansi(os.path.join(output, name)) for name in sorted(os.listdir(output))}


def main(tool):
    started = time.monotonic()
    failures = 0
    with tempfile.TemporaryDirectory(prefix="tsql-check-") as work:
        generator = Generator(tool, work)
        reference = {
            name: signature(text)
            for name, text in generator.files(REFERENCE_DATABASE, REFERENCE_PASSWORDS).items()
        }
        generated = {}
        for what, database, replaced in RUNS:
            passwords = generator.passwords(replaced)
            files = generator.files(database, passwords)
            values = {REFERENCE_DATABASE: database or DEFAULT_SET_DATABASE}
            values.update((REFERENCE_PASSWORDS[key], passwords[key]) for key in PASSWORD_KEYS)
            generated[what] = files, values
            faults = []
            for name, text in files.items():
                try:
                    check(text, put_in(reference[name], values))
                except SqlFault as fault:
                    faults.append("%s: %s" % (name, fault))
            label = "%-22s %-24s" % (what, database or DEFAULT_SET_DATABASE)
            for fault in faults:
                print("FAIL", label, fault)
            if not faults:
                print("ok  ", label, " ".join(files))
            failures += len(faults)

        for fault, run, written, faulty in BROKEN:
            files, values = generated[run]
            copies = {
                name: text.replace(written, faulty)
                for name, text in files.items()
                if written in text
            }
            for name, text in copies.items():
                try:
                    check(text, put_in(reference[name], values))
                    failures += 1
                    print("FAIL broken copy with %s passes: %s" % (fault, name))
                except SqlFault as caught:
                    print("ok   broken copy with %-25s %s fails: %s" % (fault, name, caught))
            if not copies:
                failures += 1
                print("FAIL no broken copy with %s: %r is in no file" % (fault, written))

    print("%d runs, %d failures, %.1f s" % (generator.runs, failures, time.monotonic() - started))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
