#!/usr/bin/env python3
"""Writes a copy of a PPD with FACTOR times its options, for benchmarks of what opening a
dialog costs as the printer description grows.

    make_large_ppd.py SAMPLE FACTOR OUT

The file gets FACTOR times as many options: option blocks (*OpenUI or *JCLOpenUI to its
*CloseUI) are followed by copies whose keyword carries a suffix ("TRFold" gives
"TRFoldX2", "TRFoldX3", ...) and whose text says which copy it is. The page size options
(PageSize, PageRegion: tied to the page dimensions) and the installable options (read as
hardware) are not copied, so the others get a few copies more to make up the count.
The result passes cupstestppd as the sample does. Bytes are kept as they are (the file
may declare an 8-bit encoding).
"""
import re
import sys

NOT_COPIED = {"PageSize", "PageRegion"}
OPEN = re.compile(rb"^\*(JCL)?OpenUI \*([A-Za-z0-9]+)(/[^:]*)?:")


def copy_block(block, keyword, suffix):
    name = re.escape(keyword)
    renamed = []
    for line in block:
        line = re.sub(rb"\*(Default)?" + name + rb"(?![A-Za-z0-9])", rb"*\g<1>" + keyword + suffix, line)
        # The option's text: "*OpenUI *TRFoldX2/Fold (copy 2): PickOne".
        line = re.sub(rb"^(\*(?:JCL)?OpenUI \*[A-Za-z0-9]+/[^:]*)(:)", rb"\1 (copy " + suffix[1:] + rb")\2", line)
        renamed.append(line)
    return renamed


def option_blocks(lines):
    """(keyword, copyable) of every option block, in file order."""
    group = None
    for line in lines:
        if line.startswith(b"*OpenGroup:"):
            group = line.split(b":", 1)[1].strip().split(b"/")[0]
        elif line.startswith(b"*CloseGroup:"):
            group = None
        match = OPEN.match(line)
        if match:
            keyword = match.group(2)
            yield keyword, keyword.decode() not in NOT_COPIED and group != b"InstallableOptions"


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sample, factor, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    if factor < 1:
        sys.exit("FACTOR must be at least 1")
    lines = open(sample, "rb").read().splitlines(keepends=True)
    blocks = list(option_blocks(lines))
    copyable = [b for b in blocks if b[1]]
    if not copyable:
        sys.exit(f"{sample}: no option to copy")
    extra = (factor - 1) * len(blocks)
    copies = {b[0]: extra // len(copyable) + (1 if i < extra % len(copyable) else 0) for i, b in enumerate(copyable)}
    result, block, keyword = [], None, None
    for line in lines:
        match = OPEN.match(line)
        if match and block is None:
            block, keyword = [], match.group(2)
        if block is not None:
            block.append(line)
            if re.match(rb"^\*(JCL)?CloseUI: \*" + re.escape(keyword) + rb"\s*$", line):
                result.extend(block)
                for n in range(2, copies.get(keyword, 0) + 2):
                    result.append(b"\n")
                    result.extend(copy_block(block, keyword, b"X%d" % n))
                block = None
            continue
        result.append(line)
    if block is not None:
        sys.exit(f"{sample}: option {keyword.decode()} is not closed")
    with open(out, "wb") as f:
        f.writelines(result)


if __name__ == "__main__":
    main()
