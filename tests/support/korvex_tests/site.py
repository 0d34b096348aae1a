"""The page folder served for the browser tests, by the same server scripts/web serve
runs (web/serve.py, loaded from the source tree by its path)."""

import importlib.util
import os

_SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "web",
                      "serve.py")
_spec = importlib.util.spec_from_file_location("korvex_serve", _SERVE)
_serve = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(_serve)

serve_folder = _serve.serve_folder
