#!/usr/bin/env bash
# Installs the embedded TrueType fonts from the npm registry (SIL Open Font Licence),
# each with its licence beside it. Idempotent: fonts already in place are kept.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
dest="$here/resources/fonts"
mkdir -p "$dest"

# package@version  file-inside-package  licence-name
fonts=(
  "@expo-google-fonts/roboto-mono@0.4.2 700Bold/RobotoMono_700Bold.ttf RobotoMono"
  "@expo-google-fonts/baloo-2@0.4.2 700Bold/Baloo2_700Bold.ttf Baloo2"
  "@expo-google-fonts/baloo-2@0.4.2 600SemiBold/Baloo2_600SemiBold.ttf Baloo2"
  "@expo-google-fonts/nunito@0.4.2 700Bold/Nunito_700Bold.ttf Nunito"
  "@expo-google-fonts/quicksand@0.4.1 700Bold/Quicksand_700Bold.ttf Quicksand"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for entry in "${fonts[@]}"; do
  read -r pkg file licence <<<"$entry"
  name=$(basename "$file")
  if [[ -s "$dest/$name" && -s "$dest/$licence-OFL.txt" ]]; then
    continue
  fi
  tgz=$(cd "$work" && npm pack --silent "$pkg" | tail -n 1)
  mkdir -p "$work/x" && tar -xzf "$work/$tgz" -C "$work/x"
  cp "$work/x/package/$file" "$dest/$name"
  cp "$work/x/package/LICENSE_FONT" "$dest/$licence-OFL.txt"
  rm -rf "$work/x"
done
echo "fonts in $dest"
