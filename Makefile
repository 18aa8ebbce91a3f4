# The two commands of the README, and the steps behind them.
#   make run    the main job on the embedded demo store, files into out/
#   make test   every test: native, native with sanitizers, and Windows under Wine
.PHONY: run test deps test-linux test-sanitize test-windows clean dist guide format format-check

CMAKE_BUILD = cmake --build --preset

# Each target installs what it needs (scripts/install-deps GROUP...).
deps:
	@scripts/install-deps

test: deps test-linux test-sanitize test-windows

test-linux:
	cmake --preset linux >/dev/null
	$(CMAKE_BUILD) linux
	ctest --preset linux

test-sanitize:
	cmake --preset sanitize >/dev/null
	$(CMAKE_BUILD) sanitize
	ctest --preset sanitize

test-windows:
	cmake --preset windows >/dev/null
	$(CMAKE_BUILD) windows
	scripts/wine-run --prefix $(CURDIR)/build/windows/wineprefix --prepare
	ctest --preset windows

# The demo store lives in the build tree unless PELK_LEDGER_STORE names another,
# so the demo never touches a per-user store.
DEMO_STORE ?= $(CURDIR)/build/demo/ledger.db

run:
	@scripts/install-deps native
	cmake --preset linux >/dev/null
	$(CMAKE_BUILD) linux --target pelk-ledger gk13-export
	@mkdir -p $(dir $(DEMO_STORE))
	PELK_LEDGER_STORE=$${PELK_LEDGER_STORE:-$(DEMO_STORE)} tools/gk13-export/make-run.sh build/linux

# The installers of the three editions (MSI and ZIP) into dist/.
dist:
	@scripts/install-deps native windows dist
	cmake --preset windows >/dev/null
	$(CMAKE_BUILD) windows --target dist

# The user's guide: pictures of the built program under Wine into
# docs/guide/images/, then the guide as one page, build/guide/guide.html.
guide:
	@scripts/install-deps native windows guide
	cmake --preset windows >/dev/null
	$(CMAKE_BUILD) windows --target PelkAlder17ToGk13 pelk-ledger
	docs/guide/screenshots.sh build/windows docs/guide/images
	docs/guide/render.sh build/guide/guide.html

# Formats every C++ source and header git tracks with .clang-format
# (Debian's clang-format, installed when missing).
format:
	@scripts/install-deps native
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i

# Fails, naming the files, when clang-format would change a tracked source.
format-check:
	@scripts/install-deps native
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror

clean:
	rm -rf build out
