# The front door. `make run` starts the calculator, `make test` runs the whole suite.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Where `make install` puts the programs: bin/, share/lumo/template/ and share/man/ under it.
PREFIX ?= $(HOME)/.local

.PHONY: all run run_configured programs install deb test bench fuzz sanitize format screenshots clean web

all:
	@tools/make/check_prereqs.sh run
	cmake --preset default >/dev/null
	cmake --build --preset default -j $(JOBS)

# The optimised programs without the suite, built quietly: their output is shown only when
# something fails. The build's own make is told not to announce its folders.
RUN_BUILD = tools/make/quietly.sh cmake --build --preset run -j $(JOBS)
run_configured:
	@tools/make/check_prereqs.sh run
	@[ -f build/run/CMakeCache.txt ] || tools/make/quietly.sh cmake --preset run

# The calculator, started from here (a folder with none of the machine's files), so that it
# works in the user's own machine folder, ${XDG_DATA_HOME:-~/.local/share}/lumo.
run: run_configured
	@echo "Building lumosim (optimised)..."
	@$(RUN_BUILD) --target lumosim lumo_template -- --no-print-directory
	@exec build/run/bin/lumosim

programs: run_configured
	@echo "Building lumosim, lumokeys, lumobas and lumotape (optimised) in build/run/bin..."
	@$(RUN_BUILD) -- --no-print-directory

install: programs
	@tools/make/quietly.sh cmake --install build/run --strip --prefix "$(PREFIX)"
	@echo "Installed lumosim, lumokeys, lumobas and lumotape in $(PREFIX)/bin"

# A Debian package of the same install rules, in build/run/package/, held to lintian.
deb: run_configured
	@tools/make/check_prereqs.sh deb
	@echo "Building the Debian package..."
	@$(RUN_BUILD) -- --no-print-directory
	@cd build/run && ../../tools/make/quietly.sh cpack
	@lintian --fail-on error,warning build/run/package/*.deb
	@ls build/run/package/*.deb

# The suite is built quietly (its output shown only when something fails) and run with a line
# at every tenth, the failures as they come and ctest's summary; the whole run is logged in
# build/<preset>/ctest.log.
test:
	@tools/make/check_prereqs.sh test
	@echo "Building the programs and the suite (build/default)..."
	@tools/make/quietly.sh cmake --preset default
	@tools/make/quietly.sh cmake --build --preset default -j $(JOBS) -- --no-print-directory
	@echo "Building the web page (build/web)..."
	@tools/make/quietly.sh tools/make/build_web.sh $(JOBS)
	@tools/make/run_suite.sh default $(JOBS)

sanitize:
	@tools/make/check_prereqs.sh sanitize
	@echo "Building the suite with AddressSanitizer and UndefinedBehaviorSanitizer (build/sanitize)..."
	@tools/make/quietly.sh cmake --preset sanitize
	@tools/make/quietly.sh cmake --build --preset sanitize -j $(JOBS) -- --no-print-directory
	@tools/make/run_suite.sh sanitize $(JOBS)

# The machine in a web page: build/web, ready for any static server (README, "In the
# browser"). The machine folder's template and the font come from the native build.
web:
	@tools/make/check_prereqs.sh web
	@echo "Building the web page in build/web..."
	@tools/make/quietly.sh cmake --preset default
	@tools/make/quietly.sh cmake --build --preset default -j $(JOBS) --target lumo_template webfont webicons \
		-- --no-print-directory
	@tools/make/quietly.sh tools/make/build_web.sh $(JOBS)
	@echo "build/web is ready: python3 -m http.server --bind 127.0.0.1 --directory build/web 8000"

bench:
	@tools/make/check_prereqs.sh bench
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)
	bench/run_all.sh build/release

# Each fuzz target for FUZZ_SECONDS (60 by default), built with clang and libFuzzer.
FUZZ_SECONDS ?= 60
fuzz:
	@tools/make/check_prereqs.sh fuzz
	tools/make/run_fuzz.sh $(FUZZ_SECONDS)

# The README's pictures, remade from real runs of the calculator in tmux, and of the page in
# headless Chromium.
screenshots:
	@tools/make/check_prereqs.sh test
	$(MAKE) all
	python3 tools/render_screen_shots.py build/default docs/screenshots
	python3 tools/tape_screenshot.py build/default docs/screenshots
	$(MAKE) web
	NODE_PATH=build/npm/node_modules node tools/page_screenshot.cjs docs/screenshots/page.png

format:
	find core decimal screen cards translator platform terminal web tools tests bench \
	  -name '*.cpp' -o -name '*.hpp' | xargs clang-format -i

# Only the build trees: the machine folder of `make run`, with the cards, lives elsewhere.
clean:
	rm -rf build
