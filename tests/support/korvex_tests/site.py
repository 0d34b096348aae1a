"""The page folder served for the browser tests, by the same server scripts/web serve
runs (web/serve.py, loaded from the source tree by its path)."""

import importlib.util
import os

SERVER_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                           "web", "serve.py")


def load_server(path=SERVER_PATH):
    """web/serve.py as a module: it is a script, not a package anyone installs."""
    found = importlib.util.spec_from_file_location("korvex_serve", path)
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


serve_folder = load_server().serve_folder
