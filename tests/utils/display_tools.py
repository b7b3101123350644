"""Whether the virtual display's tools are on PATH, for the runners that drive a demo under
xvfb-run with xdotool. Without them a runner is skipped on a developer's machine, but fails when
KVT_REQUIRE_DISPLAY_TOOLS is 1 (the test command sets it), so a CI run that never opened a window
cannot pass. The C++ display tests make the same choice in TVirtualDisplay::IsAvailable."""
import os
import shutil

SKIPPED = 77  # the runners' SKIP_RETURN_CODE in CTest


def missing_tools_status():
    """None when xvfb-run, Xvfb and xdotool are all here; else the exit status to end with (a
    line on standard output says what is missing)."""
    missing = [tool for tool in ("xvfb-run", "Xvfb", "xdotool") if not shutil.which(tool)]
    if not missing:
        return None
    if os.environ.get("KVT_REQUIRE_DISPLAY_TOOLS") == "1":
        print("missing on PATH: %s; KVT_REQUIRE_DISPLAY_TOOLS=1 makes that a failure"
              % " ".join(missing))
        return 1
    print("missing on PATH: %s; skipped" % " ".join(missing))
    return SKIPPED
