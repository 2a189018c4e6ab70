#!/usr/bin/python3
"""Prints one user guide (HTML) to PDF with WeasyPrint, independent of where the checkout lives.

WeasyPrint names each embedded picture after the hash of its URL, so a plain file path would make
the PDF differ from one checkout folder to another. Every file under the checkout is therefore
read through one fixed URL prefix.

    render_pdf.py <checkout folder> <HTML file, relative to it> <output PDF>
"""
import mimetypes
import pathlib
import sys

import weasyprint

PREFIX = "https://guide.lumenite.invalid/"


def main():
    root = pathlib.Path(sys.argv[1]).resolve()
    source, output = sys.argv[2], sys.argv[3]

    def fetch(url):
        if not url.startswith(PREFIX):
            raise ValueError(f"the guides read only files of the checkout, not {url}")
        path = (root / url[len(PREFIX):].split("#")[0]).resolve()
        if root not in path.parents or not path.is_file():
            raise ValueError(f"no such file in the checkout: {url}")
        mime_type = mimetypes.guess_type(path.name)[0] or "application/octet-stream"
        return {"string": path.read_bytes(), "mime_type": mime_type, "redirected_url": url}

    html = weasyprint.HTML(url=PREFIX + source, url_fetcher=fetch)
    html.write_pdf(output)


if __name__ == "__main__":
    main()
