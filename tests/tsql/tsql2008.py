"""sqlfluff's T-SQL dialect with the SQL Server 2008 syntax that the program's scripts use and
sqlfluff 1.4 does not know: CREATE LOGIN ... WITH PASSWORD, DROP LOGIN, EXEC of a text built
from literals and variables, CREATE DATABASE with its files, "]]" and "[" inside brackets, and
identifiers with letters of any script and "$". Each statement follows its SQL Server 2008
syntax; everything else is sqlfluff's own tsql dialect, unchanged."""

import sqlfluff
from sqlfluff.core import FluffConfig
from sqlfluff.core.dialects import load_raw_dialect
from sqlfluff.core.parser import (
    AnyNumberOf,
    BaseSegment,
    Bracketed,
    CodeSegment,
    Delimited,
    OneOf,
    Ref,
    RegexLexer,
    RegexParser,
    SegmentGenerator,
    Sequence,
)
from sqlfluff.dialects import dialect_ansi as ansi
from sqlfluff.dialects import dialect_tsql as tsql

if not sqlfluff.__version__.startswith("1.4."):
    raise ImportError("made for sqlfluff 1.4, found %s" % sqlfluff.__version__)

_dialect = load_raw_dialect("tsql").copy_as("tsql2008")

_dialect.sets("unreserved_keywords").update(
    [
        # CREATE LOGIN
        "PASSWORD",
        "HASHED",
        "MUST_CHANGE",
        "SID",
        "DEFAULT_DATABASE",
        "DEFAULT_LANGUAGE",
        "CHECK_EXPIRATION",
        "CHECK_POLICY",
        "CREDENTIAL",
        # CREATE DATABASE
        "NAME",
        "FILENAME",
        "SIZE",
        "MAXSIZE",
        "FILEGROWTH",
        "UNLIMITED",
        "KB",
        "MB",
        "GB",
        "TB",
        "FILEGROUP",
        "FILESTREAM",
    ]
)

_dialect.patch_lexer_matchers(
    [
        # Between brackets every character but "]" stands for itself, "[" too; "]]" is one "]".
        RegexLexer(
            "square_quote",
            r"\[(?:[^\]]|\]\])*\]",
            CodeSegment,
            segment_kwargs={"type": "square_quote"},
        ),
        # Words hold letters of any script, and after their first character also "$".
        RegexLexer("code", r"[\w#@][\w#@$]*", CodeSegment),
    ]
)

_dialect.replace(
    # A regular identifier: a letter (of any script) or "_" first, then letters, digits, "_",
    # "@", "$" and "#"; a reserved word is none.
    NakedIdentifierSegment=SegmentGenerator(
        lambda dialect: RegexParser(
            r"[^\W\d][\w@$#]*",
            ansi.IdentifierSegment,
            type="naked_identifier",
            anti_template=r"^(" + r"|".join(dialect.sets("reserved_keywords")) + r")$",
        )
    ),
)

_dialect.add(
    # A login, language or file group name: one identifier, bare or delimited.
    NameIdentifierGrammar=OneOf(
        Ref("NakedIdentifierSegment"),
        Ref("BracketedIdentifierSegment"),
        Ref("QuotedIdentifierSegment"),
    ),
    BinaryLiteralSegment=RegexParser(r"0X[0-9A-F]*", CodeSegment, type="numeric_literal"),
    # 10, 10MB or 10 MB.
    FileSizeGrammar=Sequence(
        RegexParser(r"[0-9]+(\.[0-9]+)?(KB|MB|GB|TB)?", CodeSegment, type="numeric_literal"),
        OneOf("KB", "MB", "GB", "TB", optional=True),
    ),
)


class CreateLoginStatementSegment(BaseSegment):
    """CREATE LOGIN login_name WITH PASSWORD = ... [, option ...]."""

    type = "create_login_statement"
    match_grammar = Sequence(
        "CREATE",
        "LOGIN",
        Ref("NameIdentifierGrammar"),
        "WITH",
        "PASSWORD",
        Ref("EqualsSegment"),
        OneOf(
            Ref("QuotedLiteralSegment"),
            Sequence(Ref("BinaryLiteralSegment"), "HASHED"),
        ),
        Ref.keyword("MUST_CHANGE", optional=True),
        AnyNumberOf(
            Sequence(
                Ref("CommaSegment"),
                OneOf(
                    Sequence("SID", Ref("EqualsSegment"), Ref("BinaryLiteralSegment")),
                    Sequence(
                        "DEFAULT_DATABASE",
                        Ref("EqualsSegment"),
                        Ref("DatabaseReferenceSegment"),
                    ),
                    Sequence(
                        "DEFAULT_LANGUAGE",
                        Ref("EqualsSegment"),
                        Ref("NameIdentifierGrammar"),
                    ),
                    Sequence(
                        OneOf("CHECK_EXPIRATION", "CHECK_POLICY"),
                        Ref("EqualsSegment"),
                        OneOf("ON", "OFF"),
                    ),
                    Sequence(
                        "CREDENTIAL",
                        Ref("EqualsSegment"),
                        Ref("NameIdentifierGrammar"),
                    ),
                ),
            ),
        ),
    )


class DropLoginStatementSegment(BaseSegment):
    """DROP LOGIN login_name."""

    type = "drop_login_statement"
    match_grammar = Sequence("DROP", "LOGIN", Ref("NameIdentifierGrammar"))


class ExecuteStringSegment(BaseSegment):
    """EXEC ( { @variable | [N]'string' } [ + ... ] ) [ AS { LOGIN | USER } = 'name' ]
    [ AT linked_server ]: a statement built as text."""

    type = "execute_string_statement"
    match_grammar = Sequence(
        OneOf("EXEC", "EXECUTE"),
        Bracketed(
            Delimited(
                Ref("QuotedLiteralSegmentOptWithN"),
                Ref("ParameterNameSegment"),
                delimiter=Ref("PlusSegment"),
            ),
        ),
        Sequence(
            "AS",
            OneOf("LOGIN", "USER"),
            Ref("EqualsSegment"),
            Ref("QuotedLiteralSegment"),
            optional=True,
        ),
        Sequence("AT", Ref("NameIdentifierGrammar"), optional=True),
    )


class FileSpecSegment(BaseSegment):
    """( NAME = logical_name, FILENAME = 'path' [, SIZE = ...] [, MAXSIZE = ...]
    [, FILEGROWTH = ...] ): one file of a database."""

    type = "file_spec"
    match_grammar = Bracketed(
        "NAME",
        Ref("EqualsSegment"),
        OneOf(Ref("NameIdentifierGrammar"), Ref("QuotedLiteralSegmentOptWithN")),
        Ref("CommaSegment"),
        "FILENAME",
        Ref("EqualsSegment"),
        Ref("QuotedLiteralSegmentOptWithN"),
        Sequence(
            Ref("CommaSegment"), "SIZE", Ref("EqualsSegment"), Ref("FileSizeGrammar"), optional=True
        ),
        Sequence(
            Ref("CommaSegment"),
            "MAXSIZE",
            Ref("EqualsSegment"),
            OneOf(Ref("FileSizeGrammar"), "UNLIMITED"),
            optional=True,
        ),
        Sequence(
            Ref("CommaSegment"),
            "FILEGROWTH",
            Ref("EqualsSegment"),
            Ref("FileSizeGrammar"),
            Ref("ModuloSegment", optional=True),
            optional=True,
        ),
    )


class CreateDatabaseStatementSegment(ansi.CreateDatabaseStatementSegment):
    """CREATE DATABASE name [ ON [ PRIMARY ] filespec [, ...] [, FILEGROUP ...]
    [ LOG ON filespec [, ...] ] ] [ COLLATE collation ]."""

    match_grammar = Sequence(
        "CREATE",
        "DATABASE",
        Ref("DatabaseReferenceSegment"),
        Sequence(
            "ON",
            Ref.keyword("PRIMARY", optional=True),
            Delimited(
                Ref("FileSpecSegment"),
                Sequence(
                    "FILEGROUP",
                    Ref("NameIdentifierGrammar"),
                    Sequence("CONTAINS", "FILESTREAM", optional=True),
                    Ref.keyword("DEFAULT", optional=True),
                    Delimited(Ref("FileSpecSegment")),
                ),
            ),
            Sequence("LOG", "ON", Delimited(Ref("FileSpecSegment")), optional=True),
            optional=True,
        ),
        Ref("CollateGrammar", optional=True),
    )


class StatementSegment(tsql.StatementSegment):
    """sqlfluff's T-SQL statements and the three above."""

    match_grammar = tsql.StatementSegment.match_grammar.copy(
        insert=[
            Ref("CreateLoginStatementSegment"),
            Ref("DropLoginStatementSegment"),
            Ref("ExecuteStringSegment"),
        ],
    )
    parse_grammar = match_grammar


_dialect.add(
    CreateLoginStatementSegment=CreateLoginStatementSegment,
    DropLoginStatementSegment=DropLoginStatementSegment,
    ExecuteStringSegment=ExecuteStringSegment,
    FileSpecSegment=FileSpecSegment,
)
_dialect.replace(
    CreateDatabaseStatementSegment=CreateDatabaseStatementSegment,
    StatementSegment=StatementSegment,
)


def config():
    """A sqlfluff configuration that parses with this dialect."""
    result = FluffConfig(overrides={"dialect": "tsql"})
    # set_value() would coerce the dialect object to text; the section is the live dictionary.
    result.get_section("core")["dialect_obj"] = _dialect.expand()
    return result
