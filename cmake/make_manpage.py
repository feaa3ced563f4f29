#!/usr/bin/python3
"""Writes the manual pages of orvane and orvane-cli from the programs' own
help, so that the pages never drift from what the programs print.

  make_manpage.py --window ORVANE --cli ORVANE_CLI --version V --date YYYY-MM-DD --out DIR

orvane(1) is made from `orvane --help`; orvane-cli(1) from `orvane-cli
--help` and `orvane-cli help COMMAND` for every command listed there.
"""

import argparse
import os
import subprocess


def run(program, *args):
    env = dict(os.environ)
    env.setdefault("QT_QPA_PLATFORM", "offscreen")
    # The sanitizer build runs these too; what Qt keeps until exit is not ours.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
    out = subprocess.run([program, *args], check=True, capture_output=True, text=True, env=env)
    return out.stdout


def esc(text):
    """A line of text as roff reads it literally."""
    text = text.replace("\\", "\\e").replace("-", "\\-")
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def header(name, version, date, summary):
    return [
        '.TH %s 1 "%s" "orvane %s" "User Commands"' % (name.upper().replace("-", "\\-"), date, version),
        ".SH NAME",
        "%s \\- %s" % (esc(name), esc(summary)),
    ]


FILES = [
    ".SH FILES",
    ".TP",
    ".I ~/.local/share/Orvane",
    "The user's records: the Data folder with events, contacts, diary, quotations "
    "and places, the On This Day notes ($XDG_DATA_HOME/Orvane). ORVANE_HOME names "
    "one folder for everything instead.",
    ".TP",
    ".I ~/.config/Orvane",
    "The settings files OV600.INI, OV2002.INI, OV2003.INI and OVCLOCK.INI "
    "($XDG_CONFIG_HOME/Orvane).",
    ".TP",
    ".I /usr/share/orvane/home",
    "The manual, pictures, sounds and place lists, read from here, and the factory "
    "copies a new user's records and settings are made from.",
    ".TP",
    ".I /usr/share/doc/orvane/copyright",
    "The program's licence and the sources and licences of its data: place lists "
    "from GeoNames (CC BY 4.0), On This Day notes and quotations from the BSD "
    "calendar and fortune files and GNU gcal, saints from romcal (MIT).",
]


def window_page(window, version, date):
    text = run(window, "--help").splitlines()
    usage = text[0][len("usage: "):] if text and text[0].startswith("usage: ") else "orvane"
    lines = header("orvane", version, date, "personal desktop almanac")
    lines += [".SH SYNOPSIS", ".B " + esc(usage), ".SH DESCRIPTION"]
    body = []
    environment = []
    section = body
    for line in text[1:]:
        if line.strip() == "environment:":
            section = environment
            continue
        section.append(line)
    paragraph = []
    for line in body:
        if line.strip():
            paragraph.append(esc(line.strip()))
        elif paragraph:
            lines += paragraph + [".PP"]
            paragraph = []
    lines += paragraph
    if environment:
        lines.append(".SH ENVIRONMENT")
        for line in environment:
            if not line.strip():
                continue
            if line.startswith("  "):
                name, _, what = line.strip().partition(" ")
                lines += [".TP", ".B " + esc(name), esc(what.strip())]
            else:
                lines += [".PP", esc(line.strip())]
    lines += FILES
    lines += [".SH SEE ALSO", ".BR orvane\\-cli (1)"]
    return lines


def cli_page(cli, version, date):
    usage = run(cli, "--help").splitlines()
    commands = []
    in_commands = False
    for line in usage:
        if line.strip() == "commands:":
            in_commands = True
            continue
        if in_commands and line.startswith("  "):
            commands.append(line.split()[0])
    lines = header("orvane-cli", version, date, "print the desktop almanac's texts for scripts")
    lines += [".SH SYNOPSIS"]
    for line in usage:
        if line.strip() == "commands:":
            break
        lines += [".B " + esc(line.replace("usage: ", "", 1).strip()), ".br"]
    lines += [
        ".SH DESCRIPTION",
        "orvane\\-cli prints the texts the orvane window shows, changes the same data "
        "files under the same locks, and draws its pictures and printed reports, for "
        "scripts and terminals.",
        ".SH OPTIONS",
        ".TP", ".BI \\-\\-home\\-dir \" DIR\"", "The program folder to use.",
        ".TP", ".BI \\-\\-now \" \\(dqYYYY\\-MM\\-DD HH:MM:SS\\(dq\"", "The moment to use instead of the clock's.",
        ".TP", ".B \\-\\-json", "One JSON object on standard output.",
        ".TP", ".BR \\-\\-help \", \" \\-h", "The usage, or with a command its own help.",
        ".TP", ".B \\-\\-version", "The program's version.",
        ".SH COMMANDS",
    ]
    for name in commands:
        help_lines = run(cli, "help", name).splitlines()
        synopsis = help_lines[0].split("[--json] ", 1)[-1]
        lines += [".TP", ".B " + esc(synopsis)]
        section = "text"
        for line in help_lines[1:]:
            stripped = line.strip()
            if not stripped:
                continue
            if stripped == "options:":
                section = "options"
                continue
            if stripped == "example:":
                section = "example"
                continue
            if section == "text":
                lines.append(esc(stripped))
            elif section == "example":
                lines += [".br", "Example: " + esc(stripped)]
    lines += [
        ".SH EXIT STATUS",
        "0 on success; 1 where the program itself would stop (a missing or unreadable "
        "file, a failed save or fetch); 2 on a usage error, with a message on standard "
        "error that starts with \\(dqorvane\\-cli: \\(dq.",
        ".SH ENVIRONMENT",
        ".TP", ".B ORVANE_HOME", "The program folder, as \\-\\-home\\-dir.",
        ".TP", ".B ORVANE_NOW", "The moment, as \\-\\-now.",
    ]
    lines += FILES
    lines += [".SH SEE ALSO", ".BR orvane (1)"]
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--window", required=True)
    parser.add_argument("--cli", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--date", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for name, lines in (("orvane.1", window_page(args.window, args.version, args.date)),
                        ("orvane-cli.1", cli_page(args.cli, args.version, args.date))):
        with open(os.path.join(args.out, name), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
