#!/usr/bin/env bash
# (to be written)
set -euo pipefail
